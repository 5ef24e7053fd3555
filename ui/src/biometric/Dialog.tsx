// A dialog over the whole window on a dimmed backdrop; a press on the backdrop closes it, a
// press inside does not.
import type { ReactNode } from 'react';

export function Dialog({ title, onClose, children }: { title: string; onClose(): void; children: ReactNode }) {
  return (
    <div className="bio-backdrop" onClick={onClose}>
      <div className="bio-dialog" role="dialog" aria-modal="true" aria-label={title} onClick={(e) => e.stopPropagation()}>
        {children}
      </div>
    </div>
  );
}

export function DialogHead({ badge, title, line, onClose }: { badge?: ReactNode; title: string; line: string; onClose(): void }) {
  return (
    <div className="bio-row" style={{ marginBottom: 14 }}>
      <div className="bio-row" style={{ justifyContent: 'flex-start' }}>
        {badge}
        <div>
          <h3 className="bio-panel-title" style={{ margin: 0 }}>
            {title}
          </h3>
          <div className="bio-small">{line}</div>
        </div>
      </div>
      <button type="button" className="bio-button bio-button--ghost" onClick={onClose}>
        Close
      </button>
    </div>
  );
}
