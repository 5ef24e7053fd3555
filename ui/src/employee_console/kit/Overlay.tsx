// A full-window dark layer holding one dialog. A click on the layer itself (not the dialog) or
// the dialog's "✕" closes it; `onClose` decides whether closing is allowed at that moment.
import type { ReactNode } from 'react';

export interface OverlayProps {
  title: ReactNode;
  onClose: () => void;
  children: ReactNode;
  footer?: ReactNode;
  className?: string;
  labelledBy?: string;
}

export function Overlay({ title, onClose, children, footer, className, labelledBy }: OverlayProps) {
  return (
    <div
      className="ec-overlay"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div
        className={`ec-dialog ${className ?? ''}`}
        role="dialog"
        aria-modal="true"
        aria-labelledby={labelledBy}
      >
        <div className="ec-dialog-head">
          <h2 id={labelledBy}>{title}</h2>
          <button type="button" className="ec-close" aria-label="Close" onClick={onClose}>
            ✕
          </button>
        </div>
        <div className="ec-dialog-body">{children}</div>
        {footer && <div className="ec-dialog-foot">{footer}</div>}
      </div>
    </div>
  );
}
