// The Settings tab's state, kept by the console across its loads. Placeholder until the tab
// arrives.
import type { HrConsoleContext } from '../kit/console-context';

export type SettingsTabState = Record<string, never>;

export function useSettingsTab(_ctx: HrConsoleContext): SettingsTabState {
  return {};
}
