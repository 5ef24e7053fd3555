// The panel under the bell: the heading with the live state, the announcement form and the list.
import { LiveText } from '../LiveText';
import { severityStyle } from '../severity';
import { formatRelativeTime } from '../time';
import { everySecond } from '../ticker';
import type { Notification } from './notification-model';

export interface NotificationPanelProps {
  items: Notification[];
  unread: number;
  live: boolean;
  loading: boolean;
  loadError: string;
  canAnnounce: boolean;
  announceOpen: boolean;
  title: string;
  message: string;
  sending: boolean;
  status: string;
  onToggleAnnounce: () => void;
  onTitle: (value: string) => void;
  onMessage: (value: string) => void;
  onSend: () => void;
  onReadAll: () => void;
  onRetry: () => void;
  onItem: (item: Notification) => void;
}

function NotificationList({ items, loading, loadError, onRetry, onItem }: NotificationPanelProps) {
  if (loading) return <p className="vz-muted">Loading notifications...</p>;
  if (loadError) {
    return (
      <div className="vz-rose-text">
        {loadError}{' '}
        <button type="button" className="vz-link-button" onClick={onRetry}>
          Retry
        </button>
      </div>
    );
  }
  if (items.length === 0) return <p className="vz-muted">No notifications yet.</p>;
  return (
    <ul className="vz-notify-list">
      {items.map((item) => (
        <li key={String(item.id)} className={item.is_read ? 'vz-notify-read' : undefined}>
          <button type="button" className="vz-notify-row" onClick={() => onItem(item)}>
            <span className="vz-notify-severity-dot" style={severityStyle(item.severity)} aria-hidden="true" />
            <span className="vz-notify-text">
              <span className="vz-notify-top">
                <strong>{item.title}</strong>
                {/* The age follows the clock on the page's tick while the panel is open: a poll
                    that finds the list unchanged renders nothing. */}
                <LiveText className="vz-muted vz-small" subscribe={everySecond} read={() => formatRelativeTime(item.created_at)} />
              </span>
              <span>{item.message}</span>
              <span className="vz-notify-category">{item.category}</span>
            </span>
            {!item.is_read && <span className="vz-notify-unread-dot" aria-label="Unread" />}
          </button>
        </li>
      ))}
    </ul>
  );
}

export function NotificationPanel(props: NotificationPanelProps) {
  const { canAnnounce, announceOpen, sending } = props;
  return (
    <section className="vz-notify-panel" aria-label="Notifications">
      <header className="vz-notify-head">
        <div>
          <h2>Notifications</h2>
          <p className="vz-muted vz-small">
            {props.live ? 'Live updates connected' : 'Reconnecting - polling remains active'}
          </p>
        </div>
        <div className="vz-row">
          {canAnnounce && (
            <button type="button" className="vz-link-button vz-accent-text" onClick={props.onToggleAnnounce}>
              Announce
            </button>
          )}
          {props.unread > 0 && (
            <button type="button" className="vz-link-button vz-primary-text" onClick={props.onReadAll}>
              Read all
            </button>
          )}
        </div>
      </header>
      {canAnnounce && announceOpen && (
        <div className="vz-notify-announce">
          <input
            aria-label="Announcement title"
            placeholder="Announcement title"
            maxLength={160}
            value={props.title}
            onChange={(e) => props.onTitle(e.target.value)}
          />
          <textarea
            aria-label="Announcement message"
            placeholder="Message to all active users"
            rows={3}
            maxLength={2000}
            value={props.message}
            onChange={(e) => props.onMessage(e.target.value)}
          />
          {props.status && <p className="vz-small">{props.status}</p>}
          <button type="button" className="vz-primary" disabled={sending} onClick={props.onSend}>
            {sending ? 'Sending...' : 'Send to Everyone'}
          </button>
        </div>
      )}
      <div className="vz-notify-scroll">
        <NotificationList {...props} />
      </div>
    </section>
  );
}
