// /notifications: the list, read marks, announcements, the one-time WebSocket ticket and the
// WebSocket itself, which pushes new notifications and answers "ping" with "pong".
import { randomBytes } from 'node:crypto';

const TICKET_LIFETIME_MS = 60_000;

export function register(router, state) {
  state.notifications = new Map(); // e-mail -> notifications, newest first
  state.wsTickets = new Map(); // ticket -> { email, expires }
  state.notificationSockets = new Map(); // e-mail -> Set of open sockets
  state.socketMessages = []; // { email, data, time } received from clients
  let nextId = 1;

  const listOf = (email) => {
    if (!state.notifications.has(email)) state.notifications.set(email, []);
    return state.notifications.get(email);
  };
  const unreadCount = (email) => listOf(email).filter((n) => !n.is_read).length;
  const send = (email, message) => {
    for (const socket of state.notificationSockets.get(email) ?? []) {
      if (socket.readyState === socket.OPEN) socket.send(JSON.stringify(message));
    }
  };

  // Adds a notification for `email` and pushes it to the user's open sockets.
  state.notify = (email, fields = {}) => {
    const notification = {
      id: nextId++,
      title: 'Notification',
      message: '',
      category: 'general',
      severity: 'info',
      is_read: false,
      read_at: null,
      created_at: new Date().toISOString(),
      action_url: null,
      ...fields,
    };
    const list = listOf(email);
    const existing = list.findIndex((n) => String(n.id) === String(notification.id));
    if (existing >= 0) list.splice(existing, 1);
    list.unshift(notification);
    send(email, { event: 'notification', notification });
    return notification;
  };
  state.pushUnreadCount = (email) => send(email, { event: 'unread_count', unread_count: unreadCount(email) });
  state.openNotificationSockets = (email) => state.notificationSockets.get(email)?.size ?? 0;

  router.add('GET', '/notifications', (req, ctx) => {
    if (!ctx.user) return ctx.unauthorized();
    const limit = Math.max(1, Math.min(200, Number(req.query.get('limit') ?? 50) || 50));
    return { body: { items: listOf(ctx.user.email).slice(0, limit), unread_count: unreadCount(ctx.user.email) } };
  });

  router.add('POST', '/notifications/ws-ticket', (req, ctx) => {
    if (!ctx.user) return ctx.unauthorized();
    const ticket = randomBytes(18).toString('base64');
    state.wsTickets.set(ticket, { email: ctx.user.email, expires: Date.now() + TICKET_LIFETIME_MS });
    return { body: { ticket, expires_in: TICKET_LIFETIME_MS / 1000 } };
  });

  router.add('PATCH', '/notifications/:id/read', (req, ctx) => {
    if (!ctx.user) return ctx.unauthorized();
    const item = listOf(ctx.user.email).find((n) => String(n.id) === req.params.id);
    if (!item) return { status: 404, body: { detail: 'Notification not found' } };
    if (!item.is_read) {
      item.is_read = true;
      item.read_at = new Date().toISOString();
    }
    return { body: { id: item.id, unread_count: unreadCount(ctx.user.email) } };
  });

  router.add('POST', '/notifications/read-all', (req, ctx) => {
    if (!ctx.user) return ctx.unauthorized();
    let updated = 0;
    for (const item of listOf(ctx.user.email)) {
      if (!item.is_read) {
        item.is_read = true;
        item.read_at = new Date().toISOString();
        updated += 1;
      }
    }
    return { body: { updated } };
  });

  router.add('POST', '/notifications/announcements', (req, ctx) => {
    if (!ctx.user) return ctx.unauthorized();
    if (ctx.user.role !== 'hr' && ctx.user.role !== 'admin') {
      return { status: 403, body: { detail: 'Only HR can send announcements' } };
    }
    const { title, message, severity = 'info' } = req.json ?? {};
    if (typeof title !== 'string' || !title.trim() || typeof message !== 'string' || !message.trim()) {
      return { status: 422, body: { detail: 'Title and message are required' } };
    }
    const recipients = state.users.filter((u) => u.is_active);
    for (const user of recipients) {
      state.notify(user.email, { title, message, severity, category: 'announcement' });
    }
    return { body: { message: `Announcement sent to ${recipients.length} users.` } };
  });

  router.ws('/notifications/ws', (socket, req) => {
    const ticket = req.query.get('ticket') ?? '';
    const grant = state.wsTickets.get(ticket);
    state.wsTickets.delete(ticket); // one use only
    if (!grant || grant.expires < Date.now()) {
      socket.close(4401, 'Invalid or expired ticket');
      return;
    }
    const { email } = grant;
    if (!state.notificationSockets.has(email)) state.notificationSockets.set(email, new Set());
    state.notificationSockets.get(email).add(socket);
    socket.on('message', (data) => {
      const text = data.toString();
      state.socketMessages.push({ email, data: text, time: Date.now() });
      if (text === 'ping') socket.send('pong');
    });
    socket.on('close', () => state.notificationSockets.get(email)?.delete(socket));
  });

  // Tests outside this process push a notification with POST /__control/notify {email, notification}.
  router.add('POST', '/__control/notify', (req) => {
    const { email, notification } = req.json ?? {};
    return { body: state.notify(String(email ?? '').toLowerCase(), notification ?? {}) };
  });
}
