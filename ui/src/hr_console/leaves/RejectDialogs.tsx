// The reject dialog (a reason is required) and the details of a rejected range.
import { Dialog } from '../kit/Dialog';
import { rangeText, type LeaveRange } from './leave-records';
import type { LeaveDecisions } from './use-leave-decisions';

const whoAndWhen = (range: LeaveRange) => `${range.employeeName || 'Employee'} - ${rangeText(range)}`;

export function RejectDialog({ decisions, range }: { decisions: LeaveDecisions; range: LeaveRange }) {
  const deciding = decisions.decidingId === range.ids[0];
  const close = () => {
    if (!deciding) decisions.closeReject();
  };
  const footer = (
    <>
      <button type="button" className="hr-secondary" disabled={deciding} onClick={close}>
        Cancel
      </button>
      <button type="button" className="hr-danger" disabled={deciding} onClick={() => void decisions.rejectLeaveRange()}>
        {deciding ? 'Rejecting...' : 'Reject Request'}
      </button>
    </>
  );
  return (
    <Dialog title="Reject Leave Request" subtitle={whoAndWhen(range)} onClose={close} closeDisabled={deciding} footer={footer}>
      {decisions.rejectError && (
        <div className="hr-notice hr-notice-error" role="alert">
          {decisions.rejectError}
        </div>
      )}
      <label className="hr-field">
        <span className="hr-label">Reason *</span>
        <textarea
          className="hr-input"
          rows={4}
          placeholder="Explain why this leave request is being rejected"
          disabled={deciding}
          value={decisions.rejectText}
          onChange={(event) => decisions.setRejectText(event.target.value)}
        />
      </label>
    </Dialog>
  );
}

export function RejectionDetailsDialog({ range, onClose }: { range: LeaveRange; onClose: () => void }) {
  const given = range.rejectionReason.trim();
  const footer = (
    <button type="button" className="hr-primary" onClick={onClose}>
      Done
    </button>
  );
  return (
    <Dialog title="Rejection Details" subtitle={whoAndWhen(range)} onClose={onClose} footer={footer}>
      <div className="hr-leave-box">
        <h3>Leave Request</h3>
        <p>{range.type === 'Annual' && range.dayCount > 1 ? `${range.type} (${range.dayCount} days)` : range.type}</p>
        <p>{range.reason}</p>
      </div>
      <div className="hr-leave-box">
        <h3>Reason Given By HR</h3>
        <p>{given || 'No rejection reason was recorded for this request.'}</p>
      </div>
    </Dialog>
  );
}
