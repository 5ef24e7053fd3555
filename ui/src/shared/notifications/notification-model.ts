// Notifications as the centre holds them: the list rules and the live connection's back-off.

export interface Notification {
  id: string | number;
  title: string;
  message: string;
  category: string;
  severity: string;
  is_read: boolean;
  read_at: string | null;
  created_at: string;
  action_url: string | null;
}

export const listLimit = 50;

function isRecord(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

function text(value: unknown): string {
  return typeof value === 'string' ? value : value === null || value === undefined ? '' : String(value);
}

// One backend item read as a Notification; null when it is not an object with an id.
export function readNotification(value: unknown): Notification | null {
  if (!isRecord(value)) return null;
  const id = value.id;
  if (typeof id !== 'string' && typeof id !== 'number') return null;
  return {
    id,
    title: text(value.title),
    message: text(value.message),
    category: text(value.category),
    severity: text(value.severity),
    is_read: value.is_read === true,
    read_at: typeof value.read_at === 'string' ? value.read_at : null,
    created_at: text(value.created_at),
    action_url: typeof value.action_url === 'string' && value.action_url ? value.action_url : null,
  };
}

// The list's `items`: anything that is not a list counts as empty.
export function readNotificationList(items: unknown): Notification[] {
  if (!Array.isArray(items)) return [];
  return items.map(readNotification).filter((n): n is Notification => n !== null).slice(0, listLimit);
}

export function readCount(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : 0;
}

// A pushed notification goes to the front and replaces a listed one with the same id.
export function withPushed(list: Notification[], pushed: Notification): Notification[] {
  const rest = list.filter((item) => String(item.id) !== String(pushed.id));
  return [pushed, ...rest].slice(0, listLimit);
}

export const reconnectCeilingMs = 30_000;

// The wait before connection attempt n + 1: 1, 2, 4, 8, 16, then 30 seconds.
export function reconnectDelay(attempt: number): number {
  return Math.min(reconnectCeilingMs, 1000 * 2 ** attempt);
}

export type SocketMessage =
  | { kind: 'notification'; notification: Notification }
  | { kind: 'unread_count'; count: number }
  | { kind: 'ignored' };

export function readSocketMessage(data: unknown): SocketMessage {
  if (typeof data !== 'string') return { kind: 'ignored' };
  let value: unknown;
  try {
    value = JSON.parse(data);
  } catch {
    return { kind: 'ignored' };
  }
  if (!isRecord(value)) return { kind: 'ignored' };
  if (value.event === 'notification') {
    const notification = readNotification(value.notification);
    return notification ? { kind: 'notification', notification } : { kind: 'ignored' };
  }
  if (value.event === 'unread_count') return { kind: 'unread_count', count: readCount(value.unread_count) };
  return { kind: 'ignored' };
}
