// The Holiday Calendar tab. Placeholder until the tab arrives: an empty frame.
import type { HrConsoleContext } from '../kit/console-context';
import type { CalendarTabState } from './use-calendar-tab';

export function CalendarTab(_props: { ctx: HrConsoleContext; tab: CalendarTabState }) {
  return <section className="hr-card hr-tab hr-tab-placeholder" aria-label="Holiday Calendar" />;
}
