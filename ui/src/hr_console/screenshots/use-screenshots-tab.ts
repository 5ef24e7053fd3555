// The Screenshots tab's state, kept by the console across its loads. Placeholder until the tab
// arrives.
import type { HrConsoleContext } from '../kit/console-context';

export type ScreenshotsTabState = Record<string, never>;

export function useScreenshotsTab(_ctx: HrConsoleContext): ScreenshotsTabState {
  return {};
}
