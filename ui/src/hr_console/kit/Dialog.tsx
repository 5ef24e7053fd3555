// A dialog of the console: a fixed overlay over the whole window (a click on the backdrop
// closes it), a title with its sub-title and "×", the content and the buttons.
import { useId, type ReactNode } from 'react';

export interface DialogProps {
  title: string;
  subtitle?: ReactNode;
  onClose: () => void;
  // Disables "×" (a click on the backdrop still closes).
  closeDisabled?: boolean;
  wide?: boolean;
  children: ReactNode;
  footer?: ReactNode;
}

export function Dialog({ title, subtitle, onClose, closeDisabled = false, wide = false, children, footer }: DialogProps) {
  const titleId = useId();
  return (
    <div
      className="hr-overlay"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div className={wide ? 'hr-dialog hr-dialog-wide' : 'hr-dialog'} role="dialog" aria-modal="true" aria-labelledby={titleId}>
        <div className="hr-dialog-head">
          <div>
            <h2 id={titleId}>{title}</h2>
            {subtitle && <p className="hr-muted">{subtitle}</p>}
          </div>
          <button type="button" className="hr-dialog-close" aria-label="Close dialog" disabled={closeDisabled} onClick={onClose}>
            ×
          </button>
        </div>
        {children}
        {footer && <div className="hr-dialog-foot">{footer}</div>}
      </div>
    </div>
  );
}
