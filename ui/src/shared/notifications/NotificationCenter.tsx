// The bell in the consoles' headers: the user's notifications, kept current by polling every
// 30 s and by the live connection, with read marks, a toast per pushed item and announcements.
import { useCallback, useEffect, useRef, useState } from 'react';
import { detailText } from '../backend';
import { sameOrNew } from '../same-data';
import { NotificationPanel } from './NotificationPanel';
import { NotificationToast } from './NotificationToast';
import { fetchNotifications, markAllRead, markRead, postAnnouncement } from './notification-api';
import { readCount, readNotificationList, withPushed, type Notification } from './notification-model';
import { useNotificationSocket } from './useNotificationSocket';
import './notifications.css';

export interface NotificationCenterProps {
  token: string;
  isDarkMode: boolean;
  role: string;
  onNavigate: (target: string) => void;
}

export const pollIntervalMs = 30_000;
export const toastLifetimeMs = 6000;

export function NotificationCenter({ token, isDarkMode, role, onNavigate }: NotificationCenterProps) {
  const [items, setItems] = useState<Notification[]>([]);
  const [unread, setUnread] = useState(0);
  const [open, setOpen] = useState(false);
  const [loading, setLoading] = useState(false);
  const [loadError, setLoadError] = useState('');
  const [toast, setToast] = useState<Notification | null>(null);
  const [announceOpen, setAnnounceOpen] = useState(false);
  const [title, setTitle] = useState('');
  const [message, setMessage] = useState('');
  const [sending, setSending] = useState(false);
  const [status, setStatus] = useState('');
  const canAnnounce = role === 'hr' || role === 'admin';
  const currentToken = useRef(token);
  currentToken.current = token;
  const root = useRef<HTMLDivElement>(null);

  const load = useCallback(
    async (quiet: boolean) => {
      if (!quiet) setLoading(true);
      try {
        const reply = await fetchNotifications(token);
        if (currentToken.current !== token) return;
        if (reply.ok) {
          // A poll that finds the list as it was renders nothing.
          const list = readNotificationList(reply.data.items);
          setItems((shown) => sameOrNew(shown, list));
          setUnread(readCount(reply.data.unread_count));
          setLoadError('');
        } else if (!quiet) {
          setLoadError(detailText(reply.data.detail) || 'Failed to load notifications.');
        }
      } catch {
        if (!quiet && currentToken.current === token) setLoadError('Failed to load notifications.');
      } finally {
        if (!quiet) setLoading(false);
      }
    },
    [token],
  );

  useEffect(() => {
    void load(false);
    const timer = setInterval(() => void load(true), pollIntervalMs);
    return () => clearInterval(timer);
  }, [load]);

  const live = useNotificationSocket(token, {
    onNotification: (pushed) => {
      setItems((list) => withPushed(list, pushed));
      if (!pushed.is_read) setUnread((count) => count + 1);
      setToast(pushed);
    },
    onUnreadCount: setUnread,
  });

  // Each toast lives 6 s; a newer one replaces it and starts the time again.
  useEffect(() => {
    if (!toast) return;
    const timer = setTimeout(() => setToast(null), toastLifetimeMs);
    return () => clearTimeout(timer);
  }, [toast]);

  useEffect(() => {
    const onPress = (event: MouseEvent) => {
      if (root.current && event.target instanceof Node && !root.current.contains(event.target)) setOpen(false);
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, []);

  const markNotificationRead = async (item: Notification, navigate: boolean) => {
    if (!item.is_read) {
      const shownBefore = unread;
      let reply;
      try {
        reply = await markRead(token, item.id);
      } catch {
        return;
      }
      if (reply.ok) {
        const readAt = new Date().toISOString();
        setItems((list) => list.map((n) => (n.id === item.id ? { ...n, is_read: true, read_at: readAt } : n)));
        setUnread(
          typeof reply.data.unread_count === 'number' ? reply.data.unread_count : Math.max(0, shownBefore - 1),
        );
      }
    }
    // The target is only ever the name of a console tab; it is never opened as an address.
    if (navigate && item.action_url) {
      onNavigate(item.action_url);
      setOpen(false);
    }
  };

  const markAllNotificationsRead = async () => {
    try {
      const reply = await markAllRead(token);
      if (!reply.ok) return;
    } catch {
      return;
    }
    const now = new Date().toISOString();
    setItems((list) => list.map((n) => ({ ...n, is_read: true, read_at: n.read_at ?? now })));
    setUnread(0);
  };

  const sendAnnouncement = async () => {
    if (!title.trim() || !message.trim()) {
      setStatus('Title and message are required.');
      return;
    }
    setSending(true);
    setStatus('');
    try {
      const reply = await postAnnouncement(token, title, message);
      if (reply.ok) {
        setTitle('');
        setMessage('');
        setStatus(typeof reply.data.message === 'string' && reply.data.message ? reply.data.message : 'Announcement sent.');
      } else {
        setStatus(detailText(reply.data.detail) || 'Failed to send announcement.');
      }
    } catch {
      setStatus('Failed to send announcement.');
    } finally {
      setSending(false);
    }
  };

  const toggle = () => {
    if (!open) void load(false);
    setOpen(!open);
  };

  return (
    <div ref={root} className={`vz-notify ${isDarkMode ? 'vz-dark' : 'vz-light'}`}>
      <button
        type="button"
        className="vz-notify-bell"
        aria-label={`${unread} unread notifications`}
        title="Notifications"
        aria-expanded={open}
        onClick={toggle}
      >
        <span aria-hidden="true">🔔</span>
        {unread > 0 && <span className="vz-notify-bell-badge">{unread > 99 ? '99+' : unread}</span>}
        <span className={`vz-notify-bell-dot ${live ? 'vz-notify-live' : 'vz-notify-waiting'}`} data-live={live ? 'true' : 'false'} />
      </button>
      {open && (
        <NotificationPanel
          items={items}
          unread={unread}
          live={live}
          loading={loading}
          loadError={loadError}
          canAnnounce={canAnnounce}
          announceOpen={announceOpen}
          title={title}
          message={message}
          sending={sending}
          status={status}
          onToggleAnnounce={() => setAnnounceOpen(!announceOpen)}
          onTitle={setTitle}
          onMessage={setMessage}
          onSend={() => void sendAnnouncement()}
          onReadAll={() => void markAllNotificationsRead()}
          onRetry={() => void load(false)}
          onItem={(item) => void markNotificationRead(item, true)}
        />
      )}
      {toast && (
        <NotificationToast
          notification={toast}
          onClick={() => {
            // The list may have read it meanwhile: the pushed copy would be marked read again.
            void markNotificationRead(items.find((n) => n.id === toast.id) ?? toast, true);
            setToast(null);
          }}
        />
      )}
    </div>
  );
}
