// The Leave Management tab in Chromium against the fake backend: ranges decided as a whole (and
// put back when one day fails), rejections with their reason, HR's own request, the reason
// templates and the balances. The clock is 23:59 in Colombo (18:29 UTC).
import { after, before, beforeEach, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { startBackend } from '../fakes/backend.mjs';
import { launchBrowser } from './lib/browser.mjs';
import { openHrConsole } from './lib/hr-console.mjs';

// A three-day annual request of an employee, filed through the employee side's store.
function fileAnnualRange(backend, employee, dates, reason = 'Family trip') {
  return dates.map((date) => backend.state.addLeaveRequest(employee.email, { type: 'Annual', date, reason, request_group_id: `range-${dates[0]}` }));
}

describe('HR leave management', () => {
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

  const someone = () => backend.state.org.employees.find((e) => e.works && e.account_role === 'employee' && e.name.split(' ').length === 2);

  it('approves a whole range, and puts every day back when one of its updates fails', async () => {
    const employee = someone();
    const [first, second, third] = fileAnnualRange(backend, employee, ['2026-12-21', '2026-12-22', '2026-12-23']);
    fileAnnualRange(backend, employee, ['2026-12-28', '2026-12-29'], 'Year end');
    const ui = await openHrConsole(browser, backend);
    const { page } = ui;
    try {
      await ui.openTab('Leave Management');
      const requests = page.getByRole('region', { name: 'Leave Requests' });
      const range = requests.getByRole('row', { name: `${employee.name} 2026-12-21 to 2026-12-23` });
      await range.getByText('Annual (3 days)').waitFor();
      // Every range shown is the employee's (their history's days among them).
      await requests.getByLabel('Search').fill(employee.email.toUpperCase());
      await requests.getByRole('row', { name: `${employee.name} 2026-12-28 to 2026-12-29` }).waitFor();
      const names = await requests.locator('tbody tr td:first-child').allTextContents();
      assert.deepEqual([...new Set(names)], [employee.name]);
      await requests.getByLabel('Search').fill('family TRIP');
      assert.equal(await requests.locator('tbody tr').count(), 1);
      await requests.getByLabel('Search').fill('');

      backend.fail({ method: 'PATCH', path: `/leave/requests/${second.id}`, status: 500, body: { detail: 'Leave store offline' }, times: 1 });
      await range.getByRole('button', { name: 'Approve' }).click();
      await requests.getByRole('alert').getByText('Leave store offline').waitFor();
      // The backend took the other two days; the reload shows them apart from the failed one.
      await requests.getByRole('row', { name: `${employee.name} 2026-12-22` }).getByText('Pending').waitFor();
      assert.equal(await requests.getByRole('row', { name: `${employee.name} 2026-12-21` }).getByText('Approved').count(), 1);
      assert.deepEqual(ui.requests('PATCH').map((r) => r.path).sort(), [first, second, third].map((r) => `/leave/requests/${r.id}`).sort());
      assert.deepEqual(ui.requests('PATCH', `/leave/requests/${first.id}`)[0].body, { status: 'Approved', rejection_reason: '' });

      // "Retry" only clears the banner.
      await requests.getByRole('button', { name: 'Retry' }).click();
      assert.equal(await requests.getByRole('alert').count(), 0);
      assert.equal(ui.requests('PATCH').length, 3);

      const later = requests.getByRole('row', { name: `${employee.name} 2026-12-28 to 2026-12-29` });
      await later.getByRole('button', { name: 'Approve' }).click();
      await later.getByText('Approved').waitFor();
      assert.equal(await later.getByRole('button').count(), 0);
    } finally {
      await ui.close();
    }
  });

  it('rejects with a reason only, and shows the reason given', async () => {
    const employee = someone();
    fileAnnualRange(backend, employee, ['2026-12-21', '2026-12-22']);
    const ui = await openHrConsole(browser, backend);
    const { page } = ui;
    try {
      await ui.openTab('Leave Management');
      const row = page.getByRole('row', { name: `${employee.name} 2026-12-21 to 2026-12-22` });
      await row.getByRole('button', { name: 'Reject' }).click();
      const dialog = page.getByRole('dialog', { name: 'Reject Leave Request' });
      await dialog.getByText(`${employee.name} - 2026-12-21 to 2026-12-22`).waitFor();
      await dialog.getByPlaceholder('Explain why this leave request is being rejected').fill('   ');
      await dialog.getByRole('button', { name: 'Reject Request' }).click();
      await dialog.getByText('Please enter a rejection reason.').waitFor();
      assert.equal(ui.requests('PATCH').length, 0);
      await dialog.getByPlaceholder('Explain why this leave request is being rejected').fill('  Release week  ');
      await dialog.getByRole('button', { name: 'Reject Request' }).click();
      await dialog.waitFor({ state: 'detached' });
      assert.deepEqual(ui.requests('PATCH').map((r) => r.body), [{ status: 'Rejected', rejection_reason: 'Release week' }, { status: 'Rejected', rejection_reason: 'Release week' }]);
      await row.getByRole('button', { name: 'View rejection details' }).click();
      const details = page.getByRole('dialog', { name: 'Rejection Details' });
      await details.getByText('Release week').waitFor();
      await details.getByText('Annual (2 days)').waitFor();
      await details.getByRole('button', { name: 'Done' }).click();
      await details.waitFor({ state: 'detached' });
    } finally {
      await ui.close();
    }
  });

  it('files a short leave for an employee with the policy hours, checking the form first', async () => {
    backend.fail({ method: 'GET', path: '/settings', status: 200, body: { shortLeaveHours: 2, shortLeaveTotal: 3 } });
    const employee = someone();
    const ui = await openHrConsole(browser, backend);
    const { page } = ui;
    try {
      await ui.openTab('Leave Management');
      await page.getByRole('button', { name: '+ New Request' }).click();
      const dialog = page.getByRole('dialog', { name: 'New Leave Request' });
      await dialog.getByRole('button', { name: 'Submit Request' }).click();
      await dialog.getByText('Please fix the highlighted fields before submitting.').waitFor();
      for (const text of ['Please select a developer.', 'Please select a date.', 'Please provide a reason.']) await dialog.getByText(text).waitFor();
      assert.equal(ui.requests('POST', '/leave/requests').length, 0);

      await dialog.getByLabel('Developer').selectOption({ label: employee.name });
      await dialog.getByLabel('Leave Type').selectOption('Short Leave');
      assert.equal(await dialog.getByLabel('Fixed Duration').inputValue(), '2 hours');
      await dialog.getByRole('button', { name: /^Date/ }).click();
      // 23:59 in Colombo: today there is the 16th, though the 17th has begun nowhere yet.
      assert.equal(await page.getByRole('button', { name: '2026-12-15', exact: true }).isDisabled(), true);
      await page.getByRole('button', { name: '2026-12-16', exact: true }).click();
      await dialog.getByPlaceholder('Reason for leave…').fill('Bank visit');
      await dialog.getByRole('button', { name: 'Submit Request' }).click();
      await dialog.getByText('Leave request submitted successfully!').waitFor();
      const [sent] = ui.requests('POST', '/leave/requests');
      assert.deepEqual(sent.body, { employeeId: employee.id, type: 'Short Leave', date: '2026-12-16', medicalLeaveDuration: 'full_day', reason: 'Bank visit', hours: 2 });
      await page.clock.runFor(1000);
      await dialog.waitFor({ state: 'detached' });
      const row = page.getByRole('row', { name: `${employee.name} 2026-12-16` });
      await row.getByText('Short Leave (2h)').waitFor();
      await row.getByText('3 / 3 requests').waitFor();
    } finally {
      await ui.close();
    }
  });

  it('keeps the reason templates and lists the balances', async () => {
    const ui = await openHrConsole(browser, backend);
    const { page } = ui;
    try {
      await ui.openTab('Leave Management');
      await page.getByRole('button', { name: 'Manage Leave Reasons' }).click();
      const dialog = page.getByRole('dialog', { name: 'Manage Leave Reasons' });
      const list = dialog.getByRole('list', { name: 'Leave reason templates' });
      await list.getByRole('listitem', { name: 'Doctor visit' }).waitFor();
      await dialog.getByRole('button', { name: 'Save Template' }).click();
      await dialog.getByText('Template name and default reason are required.').waitFor();
      await dialog.getByPlaceholder('e.g. Medical Appointment').fill('  Exam leave ');
      await dialog.getByLabel('Applicable Leave Type').selectOption('Annual');
      await dialog.getByPlaceholder('Professional reason shown on the request').fill('Sitting a professional examination');
      await dialog.getByRole('button', { name: 'Save Template' }).click();
      await dialog.getByText('Leave reason template saved successfully.').waitFor();
      assert.deepEqual(ui.requests('POST', '/leave/reason-templates')[0].body, { name: 'Exam leave', leave_type: 'Annual', default_reason: 'Sitting a professional examination', is_active: true, display_order: 0 });
      const exam = list.getByRole('listitem', { name: 'Exam leave' });
      await exam.getByRole('button', { name: 'Deactivate' }).click();
      await exam.getByText('Inactive').waitFor();
      const id = backend.state.leave.templates.find((t) => t.name === 'Exam leave').id;
      assert.deepEqual(ui.requests('PATCH', `/leave/reason-templates/${id}`)[0].body, { is_active: false });
      await dialog.getByRole('button', { name: 'Close dialog' }).click();

      const balances = page.getByRole('region', { name: 'Leave Balances' });
      const employee = someone();
      await balances.getByLabel('Search').fill(String(employee.id));
      const row = balances.getByRole('row').filter({ hasText: employee.email });
      await row.waitFor();
      const casualTaken = backend.state.org.leaveRequests().filter((r) => r.employee_id === employee.id && r.type === 'Casual' && r.status === 'Approved').length;
      await row.getByText(`${Math.max(7 - casualTaken, 0)} left / 7`, { exact: true }).first().waitFor();
      await balances.getByLabel('Search').fill('nobody at all');
      await balances.getByText('No Matching Balances').waitFor();
    } finally {
      await ui.close();
    }
  });

  // With no employees, the empty states of the balances and of the payroll open the creation
  // dialog on the tab they are on.
  for (const [tab, region] of [
    ['Leave Management', 'Leave Balances'],
    ['Salary & Deductions', 'Salary & Deductions'],
  ]) {
    it(`offers the employee creation dialog from the empty ${region}`, async () => {
      backend.fail({ method: 'GET', path: '/employees', status: 200, body: [] });
      const ui = await openHrConsole(browser, backend);
      const { page } = ui;
      try {
        await ui.openTab(tab);
        await page.getByRole('region', { name: region }).getByRole('button', { name: 'Add Employee' }).click();
        await page.getByRole('dialog', { name: 'Add Developer' }).waitFor();
        assert.equal(await ui.tab(tab).getAttribute('aria-selected'), 'true');
      } finally {
        await ui.close();
      }
    });
  }
});
