// The Settings tab. Placeholder until the tab arrives: only the HR password form.
import type { HrConsoleContext } from '../kit/console-context';
import { HrPasswordForm } from '../kit/HrPasswordForm';
import type { SettingsTabState } from './use-settings-tab';

export function SettingsTab({ ctx }: { ctx: HrConsoleContext; tab: SettingsTabState }) {
  return (
    <section className="hr-tab" aria-label="Settings">
      <HrPasswordForm change={ctx.hrPassword} />
    </section>
  );
}
