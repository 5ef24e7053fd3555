// The Reports tab. Placeholder until the tab arrives: an empty frame.
import type { HrConsoleContext } from '../kit/console-context';
import type { ReportsTabState } from './use-reports-tab';

export function ReportsTab(_props: { ctx: HrConsoleContext; tab: ReportsTabState }) {
  return <section className="hr-card hr-tab hr-tab-placeholder" aria-label="Reports" />;
}
