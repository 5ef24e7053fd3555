// Manual hours in the attendance tab, in Chromium against the fake backend: approving and
// rejecting employee requests, and HR's own entries for several employees, edited and deleted.
import { after, before, beforeEach, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { startBackend } from '../fakes/backend.mjs';
import { launchBrowser, waitUntil } from './lib/browser.mjs';
import { openHrConsole } from './lib/hr-console.mjs';

describe('HR manual hours', () => {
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

  it('approves one request and rejects another only with a reason', async () => {
    const ui = await openHrConsole(browser, backend);
    const { page } = ui;
    try {
      await ui.openTab('Attendance');
      const panel = page.getByRole('region', { name: 'Manual Hours & Requests' });
      await panel.getByText('2 pending').waitFor();
      const cards = panel.getByRole('listitem');
      assert.equal(await cards.count(), 3);
      const [first, second] = backend.state.manualHours.requests.filter((r) => r.status === 'Pending');

      const approve = panel.getByRole('listitem').filter({ hasText: first.reason });
      await approve.getByRole('button', { name: 'Approve' }).click();
      await panel.getByText('Manual hours request approved successfully.').waitFor();
      assert.deepEqual(ui.requests('PATCH', `/hours/hr/manual-requests/${first.id}`)[0].body, { status: 'Approved', rejection_reason: '' });
      await approve.getByRole('button', { name: 'Approve' }).waitFor({ state: 'detached' });

      const rejectCard = panel.getByRole('listitem').filter({ hasText: second.reason });
      await rejectCard.getByRole('button', { name: 'Reject' }).click();
      const dialog = page.getByRole('dialog', { name: 'Reject Manual Hours' });
      await dialog.getByRole('button', { name: 'Reject Request' }).click();
      await dialog.getByText('Please enter a rejection reason.').waitFor();
      await dialog.getByPlaceholder('Explain why this manual hours request is being rejected').fill('  No record of the visit ');
      await dialog.getByRole('button', { name: 'Reject Request' }).click();
      await panel.getByText('Manual hours request rejected successfully.').waitFor();
      assert.deepEqual(ui.requests('PATCH', `/hours/hr/manual-requests/${second.id}`).at(-1).body, { status: 'Rejected', rejection_reason: 'No record of the visit' });
      await rejectCard.getByText('HR reason: No record of the visit').waitFor();
      assert.equal(await panel.getByText(/pending$/).count(), 0);
    } finally {
      await ui.close();
    }
  });

  it('logs hours for three employees, refuses a backwards time range, edits and deletes an entry', async () => {
    const ui = await openHrConsole(browser, backend);
    const { page } = ui;
    try {
      await ui.openTab('Attendance');
      await page.getByRole('button', { name: '+ Manual Log Hours' }).click();
      const dialog = page.getByRole('dialog', { name: 'Manual Log Hours' });
      const people = dialog.getByRole('list', { name: 'Employees' }).getByRole('checkbox');
      for (let i = 0; i < 3; i += 1) await people.nth(i).check();
      await dialog.getByText('Employees (3 selected)').waitFor();
      await dialog.getByLabel('Start Time').fill('10:00');
      await dialog.getByLabel('End Time').fill('09:30');
      await dialog.getByText('Select a valid time range').waitFor();
      await dialog.getByRole('button', { name: 'Add Hours (3)' }).click();
      await dialog.getByText('End time must be later than start time.').waitFor();
      await dialog.getByText('Enter a reason or description.').waitFor();
      assert.equal(ui.requests('POST', '/hours/hr/manual-entries').length, 0);

      await dialog.getByLabel('Start Time').fill('09:00');
      await dialog.getByLabel('End Time').fill('10:00');
      await dialog.getByText('Duration: 1.00 hours per employee').waitFor();
      await dialog.getByLabel('Reason / Description').fill(' Quarterly planning ');
      await dialog.getByRole('button', { name: 'Add Hours (3)' }).click();
      await page.getByText('Manual hours added to 3 employees and attendance recalculated.').waitFor();
      const sent = ui.requests('POST', '/hours/hr/manual-entries')[0].body;
      assert.equal(sent.employee_ids.length, 3);
      assert.deepEqual({ ...sent, employee_ids: undefined }, { employee_ids: undefined, date: '2026-12-16', start_time: '09:00', end_time: '10:00', activity_type: 'Office Meeting', reason: 'Quarterly planning', notes: null });

      const panel = page.getByRole('region', { name: 'Manual Hours & Requests' });
      const entry = backend.state.manualHours.requests.find((r) => r.entry_source === 'hr');
      const card = panel.getByRole('listitem').filter({ hasText: 'Quarterly planning' }).first();
      await card.getByRole('button', { name: 'Edit' }).click();
      const edit = page.getByRole('dialog', { name: 'Edit Manual Log Hours' });
      await edit.getByLabel('End Time').fill('11:00');
      await edit.getByRole('button', { name: 'Update Hours' }).click();
      await page.getByText('Manual hours entry updated and attendance recalculated.').waitFor();
      const editedId = ui.requests('PUT').find((r) => r.path.startsWith('/hours/hr/manual-entries/')).path.split('/').at(-1);
      assert.equal(ui.requests('PUT', `/hours/hr/manual-entries/${editedId}`)[0].body.end_time, '11:00');

      await panel.getByRole('listitem').filter({ hasText: 'Quarterly planning' }).first().getByRole('button', { name: 'Delete' }).click();
      const confirm = page.getByRole('dialog', { name: 'Delete Manual Hours?' });
      // A slow delete shows its spinner beside "Deleting...".
      backend.fail({ method: 'DELETE', path: '/hours/hr/manual-entries/*', delayMs: 1500, times: 1 });
      await confirm.getByRole('button', { name: 'Delete Entry' }).click();
      await confirm.getByRole('button', { name: 'Deleting...' }).locator('.hr-inline-spinner').waitFor();
      await page.getByText('Manual hours entry deleted and attendance recalculated.').waitFor();
      await waitUntil(() => ui.requests('DELETE').some((r) => r.path.startsWith('/hours/hr/manual-entries/')), 'the delete');
      assert.ok(entry);
    } finally {
      await ui.close();
    }
  });
});
