// The console's common employee search: the query, trimmed and lower-cased, found in the name,
// the short name, e-mail, role, id, employment status (label and value) or screenshot policy.
import { employmentStatusLabel, shortDisplayName } from '../../shared/hr-text';
import type { EmployeeRecord } from './types';

export function employeeMatches(employee: EmployeeRecord, query: string): boolean {
  const needle = query.trim().toLowerCase();
  if (!needle) return true;
  const texts = [
    employee.name,
    shortDisplayName(employee.name),
    employee.email,
    employee.role,
    String(employee.id ?? ''),
    employmentStatusLabel(employee.employment_status),
    employee.employment_status,
    employee.screenshots_enabled === false ? 'screenshots off disabled' : 'screenshots on enabled',
  ];
  return texts.some((text) => (text ?? '').toLowerCase().includes(needle));
}
