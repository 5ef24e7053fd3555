// "Select Developer": the whole employee list with the console's search; a click selects.
import { shortDisplayName } from '../../shared/hr-text';
import { EmployeeAvatar } from '../kit/EmployeeAvatar';
import { employeeMatches } from '../kit/employee-search';
import { SearchField } from '../kit/SearchField';
import type { EmployeeRecord } from '../kit/types';

export interface DeveloperListProps {
  employees: EmployeeRecord[];
  selectedId: number;
  search: string;
  onSearch: (text: string) => void;
  onSelect: (employee: EmployeeRecord) => void;
}

export function DeveloperList({ employees, selectedId, search, onSearch, onSelect }: DeveloperListProps) {
  const matching = employees.filter((e) => employeeMatches(e, search));
  return (
    <aside className="hr-card hr-developer-list" aria-label="Select Developer">
      <h3>Select Developer</h3>
      <SearchField value={search} onChange={onSearch} placeholder="Name, email, role, or ID" />
      {matching.length === 0 ? (
        <p className="hr-muted">No matching developers</p>
      ) : (
        <ul>
          {matching.map((employee) => (
            <li key={employee.id}>
              <button
                type="button"
                className={employee.id === selectedId ? 'hr-developer hr-developer-selected' : 'hr-developer'}
                aria-pressed={employee.id === selectedId}
                onClick={() => onSelect(employee)}
              >
                <EmployeeAvatar employee={employee} size={40} />
                <span className="hr-developer-text">
                  <span className="hr-strong">{shortDisplayName(employee.name)}</span>
                  <span className="hr-muted">{employee.role}</span>
                </span>
                <span className="hr-tone-accent hr-strong">{`${Number(employee.productivityScore) || 0}%`}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </aside>
  );
}
