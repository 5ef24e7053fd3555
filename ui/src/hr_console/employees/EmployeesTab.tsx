// The Employees tab: the employee directory.
import type { HrConsoleContext } from '../kit/console-context';
import type { EmployeesTabState } from './use-employees-tab';

export function EmployeesTab(_props: { ctx: HrConsoleContext; tab: EmployeesTabState }) {
  return <section className="hr-card hr-tab" aria-label="Employees" />;
}

// The directory's dialogs, drawn over the whole console whatever the tab.
export function EmployeeDialogs(_props: { ctx: HrConsoleContext; tab: EmployeesTabState }) {
  return null;
}
