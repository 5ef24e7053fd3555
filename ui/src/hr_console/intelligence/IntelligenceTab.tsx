// The Workforce Intelligence tab. Placeholder until the tab arrives: an empty frame.
import type { HrConsoleContext } from '../kit/console-context';
import type { IntelligenceTabState } from './use-intelligence-tab';

export function IntelligenceTab(_props: { ctx: HrConsoleContext; tab: IntelligenceTabState }) {
  return <section className="hr-card hr-tab hr-tab-placeholder" aria-label="Workforce Intelligence" />;
}
