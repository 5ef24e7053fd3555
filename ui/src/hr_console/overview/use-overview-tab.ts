// The Overview tab's state, kept by the console across its loads. Placeholder until the tab
// arrives.
import type { HrConsoleContext } from '../kit/console-context';

export type OverviewTabState = Record<string, never>;

export function useOverviewTab(_ctx: HrConsoleContext): OverviewTabState {
  return {};
}
