// The Leave Management tab's state, kept by the console across its loads. Placeholder until the tab
// arrives.
import type { HrConsoleContext } from '../kit/console-context';

export type LeavesTabState = Record<string, never>;

export function useLeavesTab(_ctx: HrConsoleContext): LeavesTabState {
  return {};
}
