// The manual-hours panel's confirmations: deleting an HR entry, and rejecting an employee request
// with HR's reason.
import { shortDisplayName } from '../../shared/hr-text';
import { Dialog } from '../kit/Dialog';
import { hoursText } from './manual-hours-rules';
import type { ManualHoursState } from './use-manual-hours';

export function ManualDecisionDialogs({ panel }: { panel: ManualHoursState }) {
  const busy = panel.actingId !== null;
  const { deleting, reject } = panel;
  return (
    <>
      {deleting && (
        <Dialog
          title="Delete Manual Hours?"
          subtitle={`Remove ${hoursText(deleting.hours)} hours from ${deleting.employeeName} on ${deleting.date}. Their attendance totals and reports will be recalculated.`}
          onClose={panel.closeDelete}
          closeDisabled={busy}
          footer={
            <>
              <button type="button" className="hr-secondary" disabled={busy} onClick={panel.closeDelete}>
                Cancel
              </button>
              <button type="button" className="hr-danger" disabled={busy} onClick={() => void panel.confirmDelete()}>
                {busy ? (
                  <>
                    <span className="hr-inline-spinner" aria-hidden="true" />
                    Deleting...
                  </>
                ) : (
                  'Delete Entry'
                )}
              </button>
            </>
          }
        >
          {null}
        </Dialog>
      )}
      {reject.entry && (
        <Dialog
          title="Reject Manual Hours"
          subtitle={`${shortDisplayName(reject.entry.employeeName)} - ${reject.entry.date} - ${hoursText(reject.entry.hours)}h`}
          onClose={panel.closeReject}
          closeDisabled={busy}
          footer={
            <>
              <button type="button" className="hr-secondary" disabled={busy} onClick={panel.closeReject}>
                Cancel
              </button>
              <button type="button" className="hr-danger" disabled={busy} onClick={() => void panel.submitReject()}>
                {busy ? 'Rejecting...' : 'Reject Request'}
              </button>
            </>
          }
        >
          {reject.error && (
            <div className="hr-notice hr-notice-error" role="alert">
              {reject.error}
            </div>
          )}
          <div className="hr-manual-reason">
            <div className="hr-label">Employee reason</div>
            <p>{reject.entry.reason || 'No reason provided.'}</p>
          </div>
          <label className="hr-field">
            <span className="hr-label">HR rejection reason *</span>
            <textarea rows={4} disabled={busy} placeholder="Explain why this manual hours request is being rejected" value={reject.reason} onChange={(event) => panel.setRejectReason(event.target.value)} />
          </label>
        </Dialog>
      )}
    </>
  );
}
