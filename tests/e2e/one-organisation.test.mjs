// Both consoles against the fake backend the run command starts: an employee's tracked session,
// application activity and leave request show in the HR console's attendance, workforce
// intelligence and leave views of that person and day, and HR's decision shows in the
// employee's Leave tab.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { startBackend } from '../fakes/backend.mjs';
import { launchBrowser } from './lib/browser.mjs';
import { openConsole, startTracking } from './lib/employee-console.mjs';
import { openHrConsole } from './lib/hr-console.mjs';

describe('one organisation in both consoles', () => {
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

  it('shows the employee\'s day and leave to HR, and HR\'s decision to the employee', async () => {
    const employee = await openConsole(browser, backend);
    try {
      const { page, host } = employee;
      await startTracking(employee);
      await employee.advance(12_000);
      host.probe.window = ['Firefox', 'Pull request 42'];
      await employee.advance(20_000);
      await employee.waitForRequests('POST', '/tracking/activity/batch');
      await page.getByRole('button', { name: 'Stop Tracking' }).click();
      await employee.advanceUntil(() => page.getByRole('button', { name: 'Start Tracking' }).isVisible(), 'stopped');

      await page.getByRole('tab', { name: 'Leave' }).click();
      await page.getByRole('button', { name: '+ Request Leave' }).click();
      const dialog = page.getByRole('dialog', { name: 'Request Leave' });
      await dialog.getByRole('option', { name: 'Family event' }).waitFor({ state: 'attached' });
      await dialog.getByRole('button', { name: 'From' }).click();
      await dialog.getByRole('button', { name: '2026-07-20' }).click();
      await dialog.getByRole('button', { name: '2026-07-22' }).click();
      await dialog.getByLabel('Leave Reason *').selectOption({ label: 'Family event' });
      await dialog.getByRole('button', { name: 'Submit Request' }).click();
      await dialog.getByText('✓ Leave request submitted successfully!').waitFor();
    } finally {
      await employee.close();
    }

    const [session] = backend.state.tracking.sessions;
    const hr = await openHrConsole(browser, backend, { clock: new Date(backend.state.now() + 60_000) });
    try {
      const { page } = hr;
      await hr.openTab('Attendance');
      await page.getByRole('button', { name: 'Select Employee' }).click();
      await page.getByRole('searchbox', { name: 'Search employees' }).fill('employee@');
      await page.getByRole('list', { name: 'Employees' }).getByRole('button', { name: /NIMAL PERERA/ }).click();
      const sessions = page.getByRole('region', { name: 'Tracking Sessions' });
      await sessions.getByText('Nimal Perera · 2026-07-13').waitFor();
      await page.getByText('1 sessions').waitFor();
      assert.equal(await sessions.getByRole('row').count(), 2);
      assert.match(await sessions.getByRole('row').nth(1).textContent(), /Desktop Agent/);
      assert.equal(session.is_active, false);

      await hr.openTab('Workforce Intelligence');
      const developers = page.getByRole('complementary', { name: 'Select Developer' });
      await developers.getByRole('searchbox').fill('employee@veraro.test');
      await developers.getByRole('button').click();
      await page.getByRole('region', { name: 'Selected developer' }).getByRole('heading', { name: 'Nimal Perera' }).waitFor();
      const applications = page.getByRole('region', { name: 'App Activity' }).getByRole('list', { name: 'Applications' });
      await applications.getByText('Code', { exact: true }).waitFor();

      await hr.openTab('Leave Management');
      const range = page.getByRole('region', { name: 'Leave Requests' }).getByRole('row', { name: 'Nimal Perera 2026-07-20 to 2026-07-22' });
      await range.getByRole('button', { name: 'Approve' }).click();
      await range.getByText('Approved').waitFor();
    } finally {
      await hr.close();
    }

    const again = await openConsole(browser, backend, { clock: new Date(backend.state.now() + 60_000) });
    try {
      const { page } = again;
      await page.getByRole('tab', { name: 'Leave' }).click();
      await page.getByText('2026-07-20 to 2026-07-22').waitFor();
      await page.getByText('Approved', { exact: true }).waitFor();
      // The approved days count against the annual balance.
      await page.getByText('Used 3 of 7').waitFor();
    } finally {
      await again.close();
    }
  });
});
