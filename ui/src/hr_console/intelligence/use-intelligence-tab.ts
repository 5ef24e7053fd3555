// The Workforce Intelligence tab's state, kept by the console across its loads. Placeholder until the tab
// arrives.
import type { HrConsoleContext } from '../kit/console-context';

export type IntelligenceTabState = Record<string, never>;

export function useIntelligenceTab(_ctx: HrConsoleContext): IntelligenceTabState {
  return {};
}
