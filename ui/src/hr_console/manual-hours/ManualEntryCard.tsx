// One manual-hours entry: who, where it came from, its status, day, hours, time, activity, notes
// and its actions (edit and delete for HR entries, approve and reject for pending requests).
import { formatLocaleDate } from '../../shared/time';
import { shortDisplayName } from '../../shared/hr-text';
import { EmployeeAvatar } from '../kit/EmployeeAvatar';
import type { EmployeeRecord } from '../kit/types';
import { hoursText, type ManualHoursEntry } from './manual-hours-rules';

const statusTone = (status: string) => (status === 'Approved' ? 'emerald' : status === 'Rejected' ? 'rose' : 'amber');

export interface ManualEntryCardProps {
  entry: ManualHoursEntry;
  employee: EmployeeRecord | undefined;
  acting: boolean;
  onEdit: () => void;
  onDelete: () => void;
  onApprove: () => void;
  onReject: () => void;
}

export function ManualEntryCard({ entry, employee, acting, onEdit, onDelete, onApprove, onReject }: ManualEntryCardProps) {
  const hr = entry.entrySource === 'hr';
  const person = employee ?? { id: entry.employeeId, name: entry.employeeName, email: entry.employeeEmail, role: entry.employeeRole };
  const created = entry.createdAt ? new Date(entry.createdAt) : null;
  return (
    <li className="hr-manual-card" aria-label={`Manual hours of ${entry.employeeName} on ${entry.date}`}>
      <div className="hr-manual-head">
        <EmployeeAvatar employee={person} size={40} />
        <div className="hr-manual-who">
          <div className="hr-strong">{shortDisplayName(entry.employeeName)}</div>
          <div className="hr-muted hr-small">{entry.employeeEmail}</div>
        </div>
        <span className={`hr-chip ${hr ? 'hr-chip-violet' : 'hr-chip-blue'}`}>{hr ? 'HR Added' : 'Employee Request'}</span>
        <span className={`hr-chip hr-chip-${statusTone(entry.status)}`}>{entry.status}</span>
      </div>
      <dl className="hr-manual-facts">
        <div>
          <dt className="hr-label">Date</dt>
          <dd>{entry.date}</dd>
        </div>
        <div>
          <dt className="hr-label">Hours</dt>
          <dd className="hr-mono">{hoursText(entry.hours)}h</dd>
        </div>
        <div>
          <dt className="hr-label">Time</dt>
          <dd className="hr-mono">{`${entry.startTime ?? '--'} - ${entry.endTime ?? '--'}`}</dd>
        </div>
      </dl>
      <div>
        <div className="hr-label">{entry.activityType || 'Reason'}</div>
        <p className="hr-manual-text">{entry.reason || 'No reason provided.'}</p>
        {entry.notes && <p className="hr-manual-text hr-muted">{entry.notes}</p>}
        {hr && (
          <p className="hr-muted hr-small">
            Added by {entry.createdByName || 'HR'}
            {created && !Number.isNaN(created.getTime()) ? ` · ${formatLocaleDate(created)}` : ''}
          </p>
        )}
        {entry.status === 'Rejected' && entry.rejectionReason && <p className="hr-small hr-tone-rose">HR reason: {entry.rejectionReason}</p>}
      </div>
      <div className="hr-manual-actions">
        {hr && (
          <>
            <button type="button" className="hr-secondary" disabled={acting} onClick={onEdit}>
              Edit
            </button>
            <button type="button" className="hr-danger" disabled={acting} onClick={onDelete}>
              Delete
            </button>
          </>
        )}
        {!hr && entry.status === 'Pending' && (
          <>
            <button type="button" className="hr-reject" disabled={acting} onClick={onReject}>
              Reject
            </button>
            <button type="button" className="hr-approve" disabled={acting} onClick={onApprove}>
              {acting && <span className="hr-inline-spinner" aria-hidden="true" />}
              Approve
            </button>
          </>
        )}
      </div>
    </li>
  );
}
