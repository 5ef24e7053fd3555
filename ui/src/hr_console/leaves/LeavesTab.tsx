// The Leave Management tab. Placeholder until the tab arrives: an empty frame.
import type { HrConsoleContext } from '../kit/console-context';
import type { LeavesTabState } from './use-leaves-tab';

export function LeavesTab(_props: { ctx: HrConsoleContext; tab: LeavesTabState }) {
  return <section className="hr-card hr-tab hr-tab-placeholder" aria-label="Leave Management" />;
}
