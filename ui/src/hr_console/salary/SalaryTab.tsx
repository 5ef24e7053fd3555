// The Salary & Deductions tab. Placeholder until the tab arrives: an empty frame.
import type { HrConsoleContext } from '../kit/console-context';
import type { SalaryTabState } from './use-salary-tab';

export function SalaryTab(_props: { ctx: HrConsoleContext; tab: SalaryTabState }) {
  return <section className="hr-card hr-tab hr-tab-placeholder" aria-label="Salary & Deductions" />;
}
