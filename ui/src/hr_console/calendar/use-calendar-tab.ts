// The Holiday Calendar tab's state, kept by the console across its loads. Placeholder until the tab
// arrives.
import type { HrConsoleContext } from '../kit/console-context';

export type CalendarTabState = Record<string, never>;

export function useCalendarTab(_ctx: HrConsoleContext): CalendarTabState {
  return {};
}
