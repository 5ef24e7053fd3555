// The Settings tab in Chromium against the fake backend: the policy saved whole and only after it
// has loaded, divisors of 0 refused, the currency the salary tab shows, and the e-mail channel's
// save and test rules with the write-only passwords.
import { after, before, beforeEach, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { startBackend } from '../fakes/backend.mjs';
import { PASSWORD } from '../fakes/routes/auth.mjs';
import { launchBrowser, waitUntil } from './lib/browser.mjs';
import { openHrConsole } from './lib/hr-console.mjs';

describe('HR settings', () => {
  let backend;
  let browser;
  before(async () => {
    backend = await startBackend({ port: 0 });
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await backend?.close();
  });
  beforeEach(() => backend.reset());

  const alerts = (page) => {
    const seen = [];
    page.on('dialog', (dialog) => {
      seen.push(dialog.message());
      void dialog.accept();
    });
    return seen;
  };

  it('keeps the save buttons off until the policy has loaded, then saves it whole', async () => {
    backend.fail({ method: 'GET', path: '/settings', status: 500, body: { detail: 'Settings store offline' } });
    const ui = await openHrConsole(browser, backend);
    const { page } = ui;
    const seen = alerts(page);
    try {
      await ui.openTab('Settings');
      await page.getByText('Failed to load settings').waitFor();
      const salaryRules = page.getByRole('region', { name: 'Salary Deduction Rules' });
      assert.equal(await salaryRules.getByRole('button', { name: 'Save Salary Rules' }).isDisabled(), true);

      backend.clearFailures();
      backend.state.companySettings.halfDayTotal = 10;
      delete backend.state.companySettings.medicalLeaveTotal;
      await page.getByRole('button', { name: 'Retry' }).click();
      await salaryRules.getByRole('button', { name: 'Save Salary Rules' }).and(page.locator(':enabled')).waitFor();
      const leave = page.getByRole('region', { name: 'Leave Policy Configuration' });
      assert.equal(await leave.getByLabel('Medical / Year').inputValue(), '10');

      const hours = page.getByRole('region', { name: 'Working Hours Policy' });
      await hours.getByLabel('Required Daily Hours').fill('0');
      await salaryRules.getByRole('button', { name: 'Save Salary Rules' }).click();
      await waitUntil(() => seen.length === 1, 'the refusal');
      assert.equal(seen[0], 'Required Daily Hours must be greater than 0.');
      assert.equal(ui.requests('PUT', '/settings').length, 0);

      await hours.getByLabel('Required Daily Hours').fill('7.5');
      await salaryRules.getByLabel('Payroll Currency').selectOption('USD');
      await salaryRules.getByRole('button', { name: 'Save Salary Rules' }).click();
      await waitUntil(() => seen.length === 2, 'the saved alert');
      assert.equal(seen[1], 'Settings saved successfully!');
      const sent = ui.requests('PUT', '/settings')[0].body;
      assert.equal(sent.requiredDailyHours, 7.5);
      assert.equal(sent.payrollCurrency, 'USD');
      assert.equal(sent.medicalLeaveTotal, 10);
      assert.equal(sent.officeTimezone, 'Asia/Colombo', 'keys the form does not know go back unchanged');
      await page.getByRole('region', { name: 'Current Configuration Summary' }).getByText('7.5h').waitFor();

      // The salary tab shows the chosen currency.
      await ui.openTab('Salary & Deductions');
      await page.getByRole('region', { name: 'Salary & Deductions' }).getByText(/^USD /).first().waitFor();
    } finally {
      await ui.close();
    }
  });

  it('refuses an e-mail save without the HR password or a first app password, saves, and tests', async () => {
    const ui = await openHrConsole(browser, backend);
    const { page } = ui;
    try {
      await ui.openTab('Settings');
      const card = page.getByRole('region', { name: 'Email Notifications' });
      await card.getByText('Not Configured', { exact: true }).waitFor();
      await card.getByText('SMTP: smtp.veraro.test:587 / TLS').waitFor();

      await card.getByRole('button', { name: 'Send Test Email' }).click();
      await card.getByText('Enter your current HR password before sending a test email.').waitFor();
      await card.getByRole('button', { name: 'Save Email Settings' }).click();
      await card.getByText('Enter your current HR password to save email settings.').waitFor();

      await card.getByLabel('Sender Gmail Address').fill('alerts@veraro.test');
      await card.getByLabel('Primary HR Receiving Email').fill('hr@veraro.test');
      await card.getByLabel('Additional HR Recipients').fill('a@veraro.test, b@veraro.test');
      await card.getByLabel('Current Veraro Zuzova HR Password').fill(PASSWORD);
      await card.getByRole('button', { name: 'Save Email Settings' }).click();
      await card.getByText('A Gmail App Password is required for the initial setup.').waitFor();
      assert.equal(ui.requests('PUT', '/settings/email').length, 0);

      await card.getByLabel('Gmail App Password').fill('abcd efgh ijkl mnop');
      await card.getByRole('button', { name: 'Save Email Settings' }).click();
      await card.getByText('Email notification settings saved securely.').waitFor();
      const body = ui.requests('PUT', '/settings/email')[0].body;
      assert.deepEqual(body, {
        current_password: PASSWORD,
        is_enabled: false,
        sender_email: 'alerts@veraro.test',
        app_password: 'abcd efgh ijkl mnop',
        hr_recipient_email: 'hr@veraro.test',
        additional_recipients: 'a@veraro.test, b@veraro.test',
        smtp_host: 'smtp.veraro.test',
        smtp_port: 587,
        use_tls: true,
        use_ssl: false,
      });
      await card.getByText('HR Managed', { exact: true }).waitFor();
      assert.equal(await card.getByLabel('Gmail App Password').inputValue(), '');
      assert.equal(await card.getByLabel('Current Veraro Zuzova HR Password').inputValue(), '');
      assert.equal(await card.getByLabel('Additional HR Recipients').inputValue(), 'a@veraro.test, b@veraro.test');
      await card.getByPlaceholder('Configured - leave blank to keep it').waitFor();
      const reply = backend.requests().filter((r) => r.method === 'GET' && r.path === '/settings/email');
      assert.ok(reply.length >= 2, 'the settings were read again');

      // A wrong password: the backend's own text, and the typed password stays.
      await card.getByLabel('Current Veraro Zuzova HR Password').fill('not-it');
      await card.getByRole('button', { name: 'Send Test Email' }).click();
      await card.getByText('Current HR password is incorrect.').waitFor();
      assert.equal(await card.getByLabel('Current Veraro Zuzova HR Password').inputValue(), 'not-it');

      await card.getByLabel('Current Veraro Zuzova HR Password').fill(PASSWORD);
      await card.getByRole('button', { name: 'Send Test Email' }).click();
      await card.getByText('Test email sent to hr@veraro.test.').waitFor();
      await card.getByText('Success', { exact: true }).waitFor();
      assert.deepEqual(ui.requests('POST', '/settings/email/test').at(-1).body, { current_password: PASSWORD });
    } finally {
      await ui.close();
    }
  });
});
