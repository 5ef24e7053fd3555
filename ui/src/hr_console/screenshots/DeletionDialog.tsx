// The confirmation of a screenshot deletion, with the typed phrase the delete-all action asks for.
import type { ScreenshotDeletion } from './screenshot-deletion';
import type { ScreenshotsTabState } from './use-screenshots-tab';

export function DeletionDialog({ shots, deletion }: { shots: ScreenshotsTabState; deletion: ScreenshotDeletion }) {
  const busy = shots.deletingKey !== null;
  const phraseMissing = deletion.requirePhrase !== undefined && shots.phrase !== deletion.requirePhrase;
  return (
    <div className="hr-overlay" onClick={shots.closeDeletion}>
      <div
        className="hr-dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby="hr-deletion-title"
        onClick={(event) => event.stopPropagation()}
      >
        <div className="hr-dialog-head">
          <h2 id="hr-deletion-title">{deletion.title}</h2>
          <button type="button" className="hr-dialog-close" aria-label="Close" disabled={busy} onClick={shots.closeDeletion}>
            ×
          </button>
        </div>
        <p>{deletion.message}</p>
        <p className="hr-shot-danger-note">{deletion.dangerNote}</p>
        {deletion.requirePhrase !== undefined && (
          <label className="hr-field">
            <span className="hr-label">{`Type ${deletion.requirePhrase} to confirm`}</span>
            <input
              className="hr-input"
              value={shots.phrase}
              placeholder={deletion.requirePhrase}
              disabled={busy}
              onChange={(event) => shots.setPhrase(event.target.value)}
            />
          </label>
        )}
        <div className="hr-dialog-foot">
          <button type="button" className="hr-secondary" disabled={busy} onClick={shots.closeDeletion}>
            Cancel
          </button>
          <button type="button" className="hr-danger" disabled={busy || phraseMissing} onClick={() => void shots.confirmDeletion()}>
            {deletion.confirmLabel}
          </button>
        </div>
      </div>
    </div>
  );
}
