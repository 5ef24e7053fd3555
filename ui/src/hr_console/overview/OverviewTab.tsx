// The Overview tab. Placeholder until the tab arrives: an empty frame.
import type { HrConsoleContext } from '../kit/console-context';
import type { OverviewTabState } from './use-overview-tab';

export function OverviewTab(_props: { ctx: HrConsoleContext; tab: OverviewTabState }) {
  return <section className="hr-card hr-tab hr-tab-placeholder" aria-label="Overview" />;
}
