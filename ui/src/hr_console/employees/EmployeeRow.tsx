// One row of the directory: who the employee is, the chips of state and policy, and the
// expanded details with the way to the workforce figures and the device reset.
import { employmentStatusDateText, employmentStatusLabel, formatShortDate, shortDisplayName } from '../../shared/hr-text';
import { EmployeeAvatar } from '../kit/EmployeeAvatar';
import type { EmployeeRecord } from '../kit/types';

export interface EmployeeRowProps {
  employee: EmployeeRecord;
  selected: boolean;
  expanded: boolean;
  resetting: boolean;
  onToggleSelected: () => void;
  onToggleExpanded: () => void;
  onEdit: () => void;
  onViewWorkforce: () => void;
  onResetDevice: () => void;
}

const statusChip = (status: string | null | undefined) => (status === 'active' ? 'hr-chip-emerald' : status === 'idle' ? 'hr-chip-amber' : 'hr-chip-grey');

function Detail({ label, value }: { label: string; value: string }) {
  return (
    <div className="hr-detail">
      <span className="hr-label">{label}</span>
      <span>{value}</span>
    </div>
  );
}

export function EmployeeRow({ employee, selected, expanded, resetting, onToggleSelected, onToggleExpanded, onEdit, onViewWorkforce, onResetDevice }: EmployeeRowProps) {
  const short = shortDisplayName(employee.name);
  const statusDates = employmentStatusDateText(employee);
  const screenshotsOff = employee.screenshots_enabled === false;
  return (
    <li className="hr-employee-row" aria-label={short}>
      <div className="hr-employee-main">
        <input type="checkbox" checked={selected} onChange={onToggleSelected} aria-label={`Select ${short}`} />
        <EmployeeAvatar employee={employee} size={48} />
        <div className="hr-employee-name">
          <span className="hr-strong">{short}</span>
          <span className="hr-muted hr-small">{employee.email}</span>
        </div>
        <div className="hr-employee-role">
          <span className="hr-label">Role</span>
          <span>{employee.role || 'Employee'}</span>
        </div>
        <div className="hr-chips">
          <span className={`hr-chip ${statusChip(employee.status)}`}>{employee.status ?? ''}</span>
          <span className="hr-chip hr-chip-grey">{`#${employee.id}`}</span>
          <span className={`hr-chip ${screenshotsOff ? 'hr-chip-amber' : 'hr-chip-emerald'}`}>{screenshotsOff ? 'Screenshots Off' : 'Screenshots On'}</span>
          <span className="hr-chip hr-chip-violet">
            {employmentStatusLabel(employee.employment_status)}
            {statusDates && <small className="hr-chip-note">{statusDates}</small>}
          </span>
        </div>
        <div className="hr-row-buttons">
          <button type="button" className="hr-icon-button" title="Edit professional details" aria-label={`Edit professional details of ${short}`} onClick={onEdit}>
            ✏️
          </button>
          <button type="button" className="hr-secondary" aria-expanded={expanded} onClick={onToggleExpanded}>
            {expanded ? 'Less' : 'More'}
          </button>
        </div>
      </div>
      {expanded && (
        <div className="hr-employee-more">
          <Detail label="Joined" value={formatShortDate(employee.joinedDate)} />
          <Detail label="Last Clock In" value={employee.lastClockIn || 'Not recorded'} />
          <Detail label="Last Clock Out" value={employee.lastClockOut || 'Not recorded'} />
          <Detail label="Email" value={employee.email || 'Not available'} />
          <div className="hr-row-buttons">
            <button type="button" className="hr-primary" onClick={onViewWorkforce}>
              View Workforce Details
            </button>
            <button type="button" className="hr-secondary" disabled={resetting} onClick={onResetDevice}>
              {resetting ? 'Resetting Device...' : 'Reset Device'}
            </button>
          </div>
        </div>
      )}
    </li>
  );
}
