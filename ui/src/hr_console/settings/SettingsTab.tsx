// The Settings tab: the company policy, the e-mail channel, the HR user's own password and the
// summary of the policy as the form holds it.
import type { HrConsoleContext } from '../kit/console-context';
import { HrPasswordForm } from '../kit/HrPasswordForm';
import { EmailCard } from './EmailCard';
import { PolicyCards } from './PolicyCards';
import type { SettingsTabState } from './use-settings-tab';
import './settings.css';

export function SettingsTab({ ctx, tab }: { ctx: HrConsoleContext; tab: SettingsTabState }) {
  const p = tab.policy;
  const summary: Array<[string, string]> = [
    ['Work Hours / Day', `${p.requiredDailyHours}h`],
    ['Work Days / Week', `${p.workingDaysPerWeek} days`],
    ['Grace Period', `${p.gracePeriodMinutes} minutes`],
    ['Annual Leave', `${p.annualLeaveTotal} days`],
    ['Casual Leave', `${p.casualLeaveTotal} days`],
    ['Medical Leave', `${p.medicalLeaveTotal} days`],
    ['Short Leave', `${p.shortLeaveTotal}/month at ${p.shortLeaveHours}h`],
    ['Deduction Rate', `${p.deductionPerMissingHour}× hourly`],
    ['Currency', p.payrollCurrency],
  ];
  return (
    <section className="hr-tab" aria-label="Settings">
      <h2>Global Company Settings</h2>
      <PolicyCards tab={tab} />
      <EmailCard tab={tab} />
      <HrPasswordForm change={ctx.hrPassword} />
      <section className="hr-card hr-settings-card" aria-label="Current Configuration Summary">
        <h3>Current Configuration Summary</h3>
        <p className="hr-muted">Active policy overview</p>
        <dl className="hr-settings-summary">
          {summary.map(([label, value]) => (
            <div key={label}>
              <dt className="hr-label">{label}</dt>
              <dd className="hr-strong">{value}</dd>
            </div>
          ))}
        </dl>
      </section>
    </section>
  );
}
