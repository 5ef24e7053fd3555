// The Support Tickets tab's state, kept by the console across its loads. Placeholder until the tab
// arrives.
import type { HrConsoleContext } from '../kit/console-context';

export type SupportTabState = Record<string, never>;

export function useSupportTab(_ctx: HrConsoleContext): SupportTabState {
  return {};
}
