// The console's small state blocks: an empty list, a failed load with its retry, an action's notice.
import type { ReactNode } from 'react';
import type { StatusNotice } from './types';

export interface EmptyStateProps {
  icon: ReactNode;
  title: string;
  message: string;
  action?: { label: string; onClick: () => void };
}

export function EmptyState({ icon, title, message, action }: EmptyStateProps) {
  return (
    <div className="hr-empty">
      <div className="hr-empty-icon" aria-hidden="true">
        {icon}
      </div>
      <h3>{title}</h3>
      <p>{message}</p>
      {action && (
        <button type="button" className="hr-primary" onClick={action.onClick}>
          {action.label}
        </button>
      )}
    </div>
  );
}

export function ErrorBanner({ message, onRetry }: { message: string; onRetry: () => void }) {
  return (
    <div className="hr-error-banner" role="alert">
      <span>{message}</span>
      <button type="button" onClick={onRetry}>
        Retry
      </button>
    </div>
  );
}

// Nothing without a notice; emerald for a success, rose for anything else.
export function NoticeBanner({ status }: { status: StatusNotice | null | undefined }) {
  if (!status) return null;
  const success = status.type === 'success';
  return (
    <div className={success ? 'hr-notice hr-notice-success' : 'hr-notice hr-notice-error'} role={success ? 'status' : 'alert'}>
      {status.message}
    </div>
  );
}
