// The My Leaves view: the policy card, the four balance tiles and the employee's requests,
// grouped into ranges.
import { type LeaveRange, type LeavePolicy, type LeaveRequest, groupLeaveRanges } from './leave-rules';
import { createdOn, statusTag } from '../kit/request-status';
import { leaveTypeLabel } from './leave-request';
import type { LeaveBalance } from './use-leave-data';

export interface MyLeavesProps {
  policy: LeavePolicy | null;
  balance: LeaveBalance | null;
  requests: LeaveRequest[];
  loadError: string | null;
  onRetry: () => void;
  onRequestLeave: () => void;
}

const tiles: Array<[string, keyof LeaveBalance, keyof LeaveBalance]> = [
  ['Annual Leave', 'usedAnnual', 'annual'],
  ['Casual Leave', 'usedCasual', 'casual'],
  ['Medical Leave', 'usedMedicalLeave', 'medicalLeave'],
  ['Short Leave', 'usedShortLeave', 'shortLeave'],
];

const typeTag = (type: string) =>
  type === 'Annual' ? 'ec-tag-purple' : type === 'Casual' ? 'ec-tag-blue' : type === 'Short Leave' ? 'ec-tag-amber' : 'ec-tag-teal';
function RangeCard({ range }: { range: LeaveRange }) {
  return (
    <article className="ec-item" aria-label={`Leave ${range.startDate}`}>
      <div>
        <span className={`ec-tag ${typeTag(range.type)}`}>{leaveTypeLabel(range)}</span>
        <strong>{range.startDate === range.endDate ? range.startDate : `${range.startDate} to ${range.endDate}`}</strong>{' '}
        <span className={`ec-tag ${statusTag(range.status)}`}>{range.status}</span>
        <div>{range.reason}</div>
        {range.status === 'Rejected' && (
          <div className="ec-error ec-small">
            <strong>Rejection Reason</strong>
            <div>{range.rejection_reason || 'No rejection reason was recorded for this request.'}</div>
          </div>
        )}
        <div className="ec-small ec-muted">Requested on {createdOn(range.created_at)}</div>
      </div>
      {range.status !== 'Approved' && range.status !== 'Rejected' && (
        <span className="ec-small ec-muted">Awaiting HR approval</span>
      )}
    </article>
  );
}

export function MyLeaves(props: MyLeavesProps) {
  const balance = props.balance;
  return (
    <div className="ec-list">
      <div className="ec-item">
        <div>
          <h3>📋 Company Leave Policy</h3>
          <div className="ec-muted">{props.policy?.description || 'Standard leave entitlements per year'}</div>
        </div>
        <button type="button" className="ec-primary" onClick={props.onRequestLeave}>
          + Request Leave
        </button>
      </div>
      <div className="ec-tiles">
        {tiles.map(([title, usedKey, totalKey]) => {
          const total = balance?.[totalKey] ?? 0;
          const used = balance?.[usedKey] ?? 0;
          const remaining = Math.max(total - used, 0);
          return (
            <div key={title} className="ec-tile-box" aria-label={title}>
              <strong>{title}</strong>
              <div className="ec-small ec-muted">Remaining</div>
              <div>
                <span className="ec-stat-value">{remaining}</span> / {total}
              </div>
              <div className="ec-meter">
                <div style={{ width: `${total > 0 ? (remaining / total) * 100 : 0}%` }} />
              </div>
              <div className="ec-small ec-muted">
                Used {used} of {total}
              </div>
            </div>
          );
        })}
      </div>
      <h3>📌 My Leave Requests</h3>
      {props.loadError ? (
        <div className="ec-error" role="alert">
          <strong>Leave requests are not available right now</strong>
          <div>{props.loadError}</div>
          <button type="button" className="ec-ghost" onClick={props.onRetry}>
            Retry
          </button>
        </div>
      ) : props.requests.length === 0 ? (
        <div className="ec-empty">
          <strong>No leave requests found</strong>
          Click "Request Leave" to submit your first request.
        </div>
      ) : (
        groupLeaveRanges(props.requests).map((range) => <RangeCard key={String(range.ids[0])} range={range} />)
      )}
    </div>
  );
}
