// The Employees tab's state, kept by the console across its loads.
import type { HrConsoleContext } from '../kit/console-context';

export interface EmployeesTabState {
  openCreate: () => void;
  openAssignHr: () => void;
}

export function useEmployeesTab(_ctx: HrConsoleContext): EmployeesTabState {
  return { openCreate: () => {}, openAssignHr: () => {} };
}
