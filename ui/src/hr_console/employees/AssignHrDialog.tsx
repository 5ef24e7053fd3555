// The dialog "Assign HR User" (designated HR account only): grant HR access to an employee, and
// the list of those who have it, each with "Unassign".
import { shortDisplayName } from '../../shared/hr-text';
import { Dialog } from '../kit/Dialog';
import { EmployeeAvatar } from '../kit/EmployeeAvatar';
import { NoticeBanner } from '../kit/Feedback';
import { FormField } from '../kit/FormField';
import type { EmployeeRecord } from '../kit/types';
import { employeeMatches } from '../kit/employee-search';
import { hrCandidates } from './employee-rules';
import type { HrAssignment } from './use-hr-assignment';

export function AssignHrDialog({ assignment, employees }: { assignment: HrAssignment; employees: EmployeeRecord[] }) {
  if (!assignment.open) return null;
  const candidates = hrCandidates(employees);
  const shown = candidates.filter((employee) => employeeMatches(employee, assignment.search));
  const assigned = employees.filter((employee) => employee.assigned_hr === true);
  return (
    <Dialog
      title="Assign HR User"
      onClose={assignment.close}
      footer={
        <>
          <button type="button" className="hr-secondary" onClick={assignment.close}>
            Close
          </button>
          <button type="button" className="hr-primary" disabled={assignment.busy || !assignment.choice} onClick={() => void assignment.assign()}>
            {assignment.busy ? 'Assigning…' : 'Assign as HR'}
          </button>
        </>
      }
    >
      <NoticeBanner status={assignment.notice} />
      <FormField label="Search">
        <input type="search" value={assignment.search} placeholder="Search name, email, or ID" onChange={(event) => assignment.setSearch(event.target.value)} />
      </FormField>
      <fieldset className="hr-employee-choices">
        <legend className="hr-label">{`Select an employee to grant HR access (${candidates.length} available)`}</legend>
        {shown.length === 0 ? (
          <p className="hr-muted">No matching employees found.</p>
        ) : (
          shown.map((employee) => (
            <label key={employee.id} className={assignment.choice === employee.id ? 'hr-employee-choice hr-employee-choice-on' : 'hr-employee-choice'}>
              <input type="radio" name="hr-candidate" checked={assignment.choice === employee.id} onChange={() => assignment.setChoice(employee.id)} />
              <EmployeeAvatar employee={employee} size={36} />
              <span className="hr-strong">{shortDisplayName(employee.name)}</span>
              <span className="hr-muted hr-small">{employee.email}</span>
            </label>
          ))
        )}
      </fieldset>
      <h3 className="hr-section-title">Currently Assigned HR Users</h3>
      {assigned.length === 0 ? (
        <p className="hr-muted">No employees have been assigned as HR yet.</p>
      ) : (
        <ul className="hr-employee-assigned" aria-label="Currently Assigned HR Users">
          {assigned.map((employee) => (
            <li key={employee.id}>
              <EmployeeAvatar employee={employee} size={36} />
              <span className="hr-strong">{shortDisplayName(employee.name)}</span>
              <span className="hr-muted hr-small">{employee.email}</span>
              <button type="button" className="hr-secondary" disabled={assignment.removingId === employee.id} onClick={() => void assignment.unassign(employee.id)}>
                {assignment.removingId === employee.id ? 'Removing…' : 'Unassign'}
              </button>
            </li>
          ))}
        </ul>
      )}
    </Dialog>
  );
}
