// The Support Tickets tab. Placeholder until the tab arrives: an empty frame.
import type { HrConsoleContext } from '../kit/console-context';
import type { SupportTabState } from './use-support-tab';

export function SupportTab(_props: { ctx: HrConsoleContext; tab: SupportTabState }) {
  return <section className="hr-card hr-tab hr-tab-placeholder" aria-label="Support Tickets" />;
}
