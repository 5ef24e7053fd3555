// The Reports tab's state, kept by the console across its loads. Placeholder until the tab
// arrives.
import type { HrConsoleContext } from '../kit/console-context';

export type ReportsTabState = Record<string, never>;

export function useReportsTab(_ctx: HrConsoleContext): ReportsTabState {
  return {};
}
