// The short-lived card of a pushed notification.
import { severityStyle } from '../severity';
import type { Notification } from './notification-model';

export interface NotificationToastProps {
  notification: Notification;
  onClick: () => void;
}

export function NotificationToast({ notification, onClick }: NotificationToastProps) {
  return (
    <button type="button" className="vz-notify-toast" role="status" onClick={onClick}>
      <span className="vz-notify-severity-dot" style={severityStyle(notification.severity)} aria-hidden="true" />
      <span>
        <strong>{notification.title}</strong>
        <span className="vz-notify-toast-message">{notification.message}</span>
      </span>
    </button>
  );
}
