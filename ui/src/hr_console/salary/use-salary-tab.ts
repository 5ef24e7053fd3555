// The Salary & Deductions tab's state, kept by the console across its loads. Placeholder until the tab
// arrives.
import type { HrConsoleContext } from '../kit/console-context';

export type SalaryTabState = Record<string, never>;

export function useSalaryTab(_ctx: HrConsoleContext): SalaryTabState {
  return {};
}
