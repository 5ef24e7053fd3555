// The Screenshots tab. Placeholder until the tab arrives: an empty frame.
import type { HrConsoleContext } from '../kit/console-context';
import type { ScreenshotsTabState } from './use-screenshots-tab';

export function ScreenshotsTab(_props: { ctx: HrConsoleContext; tab: ScreenshotsTabState }) {
  return <section className="hr-card hr-tab hr-tab-placeholder" aria-label="Screenshots" />;
}
