// One range of the requests table, with its availability, badges and the decision buttons.
import { leaveTypeText } from '../../shared/leave-label';
import type { EmployeeRecord } from '../kit/types';
import { availabilityText, rangeFacts, type ApprovedLeave, type HrLeavePolicy } from './hr-entitlement';
import { isClientId, rangeText, type LeaveRange } from './leave-records';
import type { LeaveDecisions } from './use-leave-decisions';

const typeTone = (type: string) => (type === 'Annual' ? 'purple' : type === 'Casual' ? 'blue' : type === 'Short Leave' ? 'amber' : 'teal');
const statusTone = (status: string) => (status === 'Approved' ? 'emerald' : status === 'Rejected' ? 'rose' : 'amber');

export function rangeTypeText(range: LeaveRange): string {
  return leaveTypeText({
    type: range.type,
    hours: range.hours,
    medicalDuration: range.medicalLeaveDuration,
    specialType: range.specialLeaveType,
    specialOther: range.specialLeaveOther,
    dayCount: range.dayCount,
  });
}

export interface LeaveRangeRowProps {
  range: LeaveRange;
  employee: EmployeeRecord | undefined;
  byEmployee: Map<number, ApprovedLeave>;
  policy: HrLeavePolicy;
  decisions: LeaveDecisions;
}

export function LeaveRangeRow({ range, employee, byEmployee, policy, decisions }: LeaveRangeRowProps) {
  const facts = rangeFacts(range, employee, byEmployee, policy);
  const name = range.employeeName || employee?.name || 'Unknown';
  const deciding = decisions.decidingId === range.ids[0];
  // Rows the console made itself (not yet stored by the backend) cannot be decided.
  const decidable = !range.ids.some(isClientId);
  return (
    <tr aria-label={`${name} ${rangeText(range)}`}>
      <td>{name}</td>
      <td>
        <span className={`hr-leave-badge hr-leave-badge-${typeTone(range.type)}`}>{rangeTypeText(range)}</span>
        {facts.exceeded && <span className="hr-leave-badge hr-leave-badge-rose">Exceeded</span>}
      </td>
      <td>{availabilityText(facts.availability)}</td>
      <td>{rangeText(range)}</td>
      <td className="hr-leave-reason" title={range.reason}>
        {range.reason}
      </td>
      <td>
        <span className={`hr-leave-badge hr-leave-badge-${statusTone(range.status)}`}>{range.status}</span>
      </td>
      <td>
        {decidable && range.status === 'Pending' && (
          <span className="hr-leave-actions">
            <button type="button" className="hr-approve" disabled={deciding} onClick={() => void decisions.decideLeave(range.ids, 'Approved')}>
              {deciding ? '...' : 'Approve'}
            </button>
            <button type="button" className="hr-reject" disabled={deciding} onClick={() => decisions.openReject(range)}>
              {deciding ? '...' : 'Reject'}
            </button>
          </span>
        )}
        {decidable && range.status === 'Rejected' && (
          <button type="button" className="hr-icon-button" title="View rejection details" aria-label="View rejection details" onClick={() => decisions.setDetailsRange(range)}>
            ⓘ
          </button>
        )}
      </td>
    </tr>
  );
}
