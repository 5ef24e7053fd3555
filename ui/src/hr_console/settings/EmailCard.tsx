// The e-mail notification channel: sender, app password (write-only), recipients, the current HR
// password that the backend checks, the test mail and the status of the last test.
import { NoticeBanner } from '../kit/Feedback';
import { smtpText } from './settings-rules';
import type { SettingsTabState } from './use-settings-tab';

const sourceBadge = (source: string) =>
  source === 'managed' ? ['HR Managed', 'emerald'] : source === 'environment' ? ['Server Fallback', 'amber'] : ['Not Configured', 'amber'];

const dateTime = new Intl.DateTimeFormat(undefined, { dateStyle: 'medium', timeStyle: 'short' });
const testedText = (value: string) => {
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? value : dateTime.format(date);
};

export function EmailCard({ tab }: { tab: SettingsTabState }) {
  const { email } = tab;
  const [badge, tone] = sourceBadge(email.source);
  const busy = tab.saving || tab.testing;
  return (
    <section className="hr-card hr-settings-card" aria-label="Email Notifications">
      <div className="hr-settings-email-head">
        <div>
          <h3>Email Notifications</h3>
          <p className="hr-muted">Manage the Gmail sender and HR recipients used for leave notifications.</p>
        </div>
        <span className={`hr-chip hr-chip-${tone}`}>{badge}</span>
        <label className="hr-settings-check">
          <input type="checkbox" checked={email.isEnabled} onChange={(event) => tab.editEmail({ isEnabled: event.target.checked })} /> Enabled
        </label>
      </div>
      <NoticeBanner status={tab.emailNotice} />
      {tab.emailLoading ? (
        <p className="hr-muted">Loading email settings...</p>
      ) : (
        <form className="hr-settings-fields hr-settings-email-fields" autoComplete="off" onSubmit={(event) => event.preventDefault()}>
          <label className="hr-field">
            <span className="hr-label">Sender Gmail Address</span>
            <input type="email" placeholder="notifications@yourcompany.com" value={email.senderEmail} onChange={(event) => tab.editEmail({ senderEmail: event.target.value })} />
          </label>
          <label className="hr-field">
            <span className="hr-label">Gmail App Password</span>
            <input
              type="password"
              autoComplete="new-password"
              placeholder={email.appPasswordConfigured ? 'Configured - leave blank to keep it' : 'Enter the 16-character App Password'}
              value={tab.appPassword}
              onChange={(event) => tab.setAppPassword(event.target.value)}
            />
            <span className="hr-muted hr-small">Stored encrypted and never displayed again.</span>
          </label>
          <label className="hr-field">
            <span className="hr-label">Primary HR Receiving Email</span>
            <input type="email" placeholder="hr@yourcompany.com" value={email.hrRecipientEmail} onChange={(event) => tab.editEmail({ hrRecipientEmail: event.target.value })} />
          </label>
          <label className="hr-field hr-settings-wide-field">
            <span className="hr-label">Additional HR Recipients</span>
            <input placeholder="manager@yourcompany.com, payroll@yourcompany.com" value={email.additionalRecipients} onChange={(event) => tab.editEmail({ additionalRecipients: event.target.value })} />
          </label>
          <label className="hr-field">
            <span className="hr-label">Current Veraro Zuzova HR Password</span>
            <input
              type="password"
              autoComplete="current-password"
              placeholder="Required to save or test these settings"
              value={tab.currentPassword}
              onChange={(event) => tab.setCurrentPassword(event.target.value)}
            />
            <span className="hr-muted hr-small">Use your HR account password, never the server/root password.</span>
          </label>
          <div className="hr-settings-buttons">
            <button type="button" className="hr-secondary" disabled={busy} onClick={() => void tab.testEmail()}>
              {tab.testing ? 'Testing...' : 'Send Test Email'}
            </button>
            <button type="button" className="hr-primary" disabled={busy} onClick={() => void tab.saveEmail()}>
              {tab.saving ? 'Saving...' : 'Save Email Settings'}
            </button>
          </div>
          <div className="hr-settings-status hr-small">
            <span>SMTP: {smtpText(email)}</span>
            <span>App Password: {email.appPasswordConfigured ? 'Configured' : 'Not configured'}</span>
            {email.lastTestedAt && <span>Last tested: {testedText(email.lastTestedAt)}</span>}
            {email.lastTestStatus && (
              <span>
                Result: <span className={email.lastTestStatus === 'Success' ? 'hr-tone-emerald' : 'hr-tone-rose'}>{email.lastTestStatus}</span>
              </span>
            )}
          </div>
          {email.lastTestError && <p className="hr-small hr-tone-rose">Last test error: {email.lastTestError}</p>}
        </form>
      )}
    </section>
  );
}
