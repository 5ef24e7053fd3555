// The Employees tab in Chromium against the fake backend: the directory's filters and search,
// the exact bodies of its requests and the texts of its checks and notices.
import { after, before, beforeEach, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { startBackend } from '../fakes/backend.mjs';
import { launchBrowser, waitUntil } from './lib/browser.mjs';
import { openHrConsole } from './lib/hr-console.mjs';

describe('HR console employees tab', () => {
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

  async function openDirectory(options) {
    const ui = await openHrConsole(browser, backend, options);
    await ui.openTab('Employees');
    ui.directory = ui.page.getByRole('list', { name: 'Employee directory' });
    ui.rowNames = () => ui.directory.locator('li.hr-employee-row').evaluateAll((rows) => rows.map((row) => row.getAttribute('aria-label')));
    ui.search = (text) => ui.page.getByRole('searchbox', { name: 'Search' }).fill(text);
    ui.row = (name) => ui.directory.getByRole('listitem', { name, exact: true });
    ui.sent = (method, path) => ui.requests(method, path).map((r) => r.body);
    return ui;
  }

  it('filters accounts and screenshot policies, searches every text and pages by eight', async () => {
    const ui = await openDirectory();
    try {
      const { page } = ui;
      // 18 accounts: 3 HR and administrator accounts and 1 inactive, so 14 active employees on two pages.
      assert.equal((await ui.rowNames()).length, 8);
      await page.getByText('Page 1 of 2').waitFor();
      await page.getByRole('button', { name: 'Last' }).click();
      assert.equal((await ui.rowNames()).length, 6);
      assert.equal(await page.getByRole('button', { name: 'Next' }).isDisabled(), true);
      const accounts = page.getByRole('combobox', { name: 'Accounts' });
      await accounts.selectOption('all');
      await page.getByText('Page 1 of 3').waitFor();
      await ui.search('hr@veraro');
      assert.deepEqual(await ui.rowNames(), ['DESIGNATED HR']);
      await accounts.selectOption('active');
      await page.getByRole('heading', { name: 'No Matching Employees' }).waitFor();
      await page.getByText('No employees match your current search.').waitFor();
      await accounts.selectOption('inactive');
      await ui.search('');
      assert.deepEqual(await ui.rowNames(), ['LAHIRU WICKRAMASINGHE']);
      await accounts.selectOption('active');
      await ui.search('off');
      assert.deepEqual(await ui.rowNames(), ['PRADEEP RATNAYAKE', 'THARUSHI BANDARA']);
      await ui.search('12');
      assert.deepEqual(await ui.rowNames(), ['ISHARA LIYANAGE']);
      await ui.row('ISHARA LIYANAGE').getByText('Serving Notice Period').waitFor();
      await ui.row('ISHARA LIYANAGE').getByText('2026-11-15 – 2027-01-15').waitFor();
      await ui.search('');
      await page.getByRole('combobox', { name: 'Screenshots' }).selectOption('disabled');
      assert.deepEqual(await ui.rowNames(), ['PRADEEP RATNAYAKE', 'THARUSHI BANDARA']);
      // The expanded part: the joining date as a calendar date, the clock texts as they come.
      await page.getByRole('combobox', { name: 'Screenshots' }).selectOption('all');
      await ui.search('Nimal');
      await ui.row('NIMAL PERERA').getByRole('button', { name: 'More' }).click();
      await ui.row('NIMAL PERERA').getByText('06 Jan 2025').waitFor();
    } finally {
      await ui.close();
    }
  });

  it('switches screenshots for the selected employees and reports the count the backend gives', async () => {
    const ui = await openDirectory();
    try {
      const { page } = ui;
      const disable = page.getByRole('button', { name: 'Disable Screenshots' });
      assert.equal(await disable.isDisabled(), true);
      await ui.search('silva');
      await page.getByRole('checkbox', { name: 'Select visible' }).check();
      await page.getByText('1 selected').waitFor();
      await ui.search('');
      await ui.row('NIMAL PERERA').getByRole('checkbox').check();
      await page.getByText('2 selected').waitFor();
      await disable.click();
      await page.getByText('Disabled screenshots for 2 employees.').waitFor();
      assert.deepEqual(ui.sent('PATCH', '/employees/screenshot-policy'), [{ employee_ids: [2, 1], screenshots_enabled: false }]);
      await page.getByText('0 selected').waitFor();
      await ui.row('NIMAL PERERA').getByText('Screenshots Off').waitFor();

      backend.fail({ method: 'PATCH', path: '/employees/screenshot-policy', status: 200, body: { updated_count: 0 }, times: 1 });
      await ui.row('NIMAL PERERA').getByRole('checkbox').check();
      await page.getByRole('button', { name: 'Enable Screenshots' }).click();
      await page.getByText('Enabled screenshots for 0 employees.').waitFor();
      backend.fail({ method: 'PATCH', path: '/employees/screenshot-policy', status: 200, body: {}, times: 1 });
      await ui.row('NIMAL PERERA').getByRole('checkbox').check();
      await page.getByRole('button', { name: 'Enable Screenshots' }).click();
      await page.getByText('Enabled screenshots for 1 employee.').waitFor();
      backend.fail({ method: 'PATCH', path: '/employees/screenshot-policy', status: 422, body: { detail: [{ loc: ['body', 'employee_ids'], msg: 'too many' }] }, times: 1 });
      await ui.row('NIMAL PERERA').getByRole('checkbox').check();
      await disable.click();
      await page.getByRole('alert').getByText('body.employee_ids: too many').waitFor();
    } finally {
      await ui.close();
    }
  });

  it('adds a developer: every check first, then the exact body, an open dialog and an empty form', async () => {
    const ui = await openDirectory();
    try {
      const { page } = ui;
      await page.getByRole('button', { name: '+ Add Developer' }).click();
      const dialog = page.getByRole('dialog', { name: 'Add Developer' });
      await dialog.getByLabel('Phone Number').fill('077-123-45');
      await dialog.getByLabel('NIC Number').fill('12345678v9');
      assert.equal(await dialog.getByLabel('NIC Number').inputValue(), '123456789');
      await dialog.getByText('9/12 characters').waitFor();
      await dialog.getByText('8/10 digits').waitFor();
      await dialog.getByLabel('Monthly Salary (LKR)').fill('');
      await dialog.getByRole('button', { name: 'Add Developer' }).click();
      await dialog.getByText('Please fix the highlighted fields before submitting.').waitFor();
      for (const text of [
        'Full name is required.',
        'Email is required.',
        'Temporary password must be at least 6 characters.',
        'Joining date is required.',
        'Phone number must be exactly 10 digits.',
        'Enter a valid NIC (9 digits + V, or 12 digits), max 12 characters.',
        'Salary must be greater than 0.',
      ]) {
        await dialog.getByText(text, { exact: true }).waitFor();
      }
      assert.equal(ui.requests('POST', '/employees').length, 0);

      await dialog.getByLabel('Full Name').fill('  Saman Kumara ');
      await dialog.getByLabel('Name with Initial').fill('S. Kumara');
      await dialog.getByLabel('Email').fill('saman@veraro');
      await dialog.getByLabel('Temporary Password').fill('secret1');
      await dialog.getByLabel('Confirm Password').fill('secret2');
      await dialog.getByRole('button', { name: 'Add Developer' }).click();
      await dialog.getByText('Enter a valid email address.').waitFor();
      await dialog.getByText('Passwords do not match.').waitFor();

      await dialog.getByLabel('Email').fill(' saman@veraro.test ');
      await dialog.getByLabel('Confirm Password').fill('secret1');
      // The joining date through the picker: "Today" of the page's clock (23:59 in Colombo).
      await dialog.getByLabel('Joining Date').click();
      await dialog.getByRole('dialog', { name: 'Choose date' }).getByRole('button', { name: 'Today' }).click();
      assert.equal(await dialog.getByLabel('Joining Date').textContent(), '16 Dec 2026📅');
      await dialog.getByLabel('Phone Number').fill('0771234567');
      await dialog.getByLabel('NIC Number').fill('199012345678');
      await dialog.getByLabel('Designation / Job Title').fill(' QA Engineer ');
      await dialog.getByLabel('Monthly Salary (LKR)').fill('95000');
      await dialog.getByLabel('City').fill(' Kandy ');
      await dialog.getByRole('button', { name: 'Add Developer' }).click();
      await dialog.getByText('Saman Kumara was added successfully.').waitFor();
      assert.deepEqual(ui.sent('POST', '/employees'), [
        {
          name: 'Saman Kumara',
          nameWithInitial: 'S. Kumara',
          email: 'saman@veraro.test',
          temporaryPassword: 'secret1',
          joinDate: '2026-12-16',
          phone: '0771234567',
          dob: '',
          nic: '199012345678',
          address: { line1: '', line2: '', city: 'Kandy', postalCode: '' },
          role: 'QA Engineer',
          salary: 95000,
        },
      ]);
      assert.equal(await dialog.getByLabel('Full Name').inputValue(), '');
      assert.equal(await dialog.getByLabel('Monthly Salary (LKR)').inputValue(), '120000');
      await dialog.getByRole('button', { name: 'Close', exact: true }).click();
      await ui.search('saman');
      assert.deepEqual(await ui.rowNames(), ['SAMAN KUMARA']);

      // A refusal shows the backend's detail; a dropped request its own text.
      await page.getByRole('button', { name: '+ Add Developer' }).click();
      const fill = async () => {
        await dialog.getByLabel('Full Name').fill('Saman Kumara');
        await dialog.getByLabel('Email').fill('saman@veraro.test');
        await dialog.getByLabel('Temporary Password').fill('secret1');
        await dialog.getByLabel('Confirm Password').fill('secret1');
        await dialog.getByLabel('Joining Date').click();
        await dialog.getByRole('button', { name: 'Today' }).click();
      };
      await fill();
      await dialog.getByRole('button', { name: 'Add Developer' }).click();
      await dialog.getByText('Failed to add employee: Email already registered').waitFor();
      // Chromium sends a request again once when its kept-alive connection drops.
      backend.fail({ method: 'POST', path: '/employees', drop: true });
      await dialog.getByRole('button', { name: 'Add Developer' }).click();
      await dialog.getByText('Network error while adding employee. Please try again.').waitFor();
      backend.clearFailures();
    } finally {
      await ui.close();
    }
  });

  it('edits professional details and the employment status with its dates', async () => {
    const ui = await openDirectory();
    try {
      const { page } = ui;
      await ui.search('ishara');
      await ui.row('ISHARA LIYANAGE').getByRole('button', { name: /Edit professional details/ }).click();
      const dialog = page.getByRole('dialog', { name: 'Edit Employee' });
      await dialog.getByText('Employee #12').waitFor();
      assert.equal(await dialog.getByLabel('Employee Status').inputValue(), 'notice_period');
      // A joining date after the old notice dates: refused even once the status is active again.
      await dialog.getByLabel('Joining Date').click();
      const panel = page.getByRole('dialog', { name: 'Choose date' });
      await panel.getByRole('combobox', { name: 'Year' }).selectOption('2026');
      await panel.getByRole('combobox', { name: 'Month' }).selectOption({ label: 'December' });
      assert.equal(await panel.getByRole('button', { name: '2026-12-17' }).isDisabled(), true);
      await panel.getByRole('button', { name: '2026-12-01' }).click();
      await dialog.getByLabel('Employee Status').selectOption('active');
      await dialog.getByRole('button', { name: 'Save Changes' }).click();
      await dialog.getByText('Employment status dates cannot be earlier than the joining date.').waitFor();
      assert.equal(ui.requests('PATCH', '/employees/12').length, 0);

      await dialog.getByLabel('Employee Status').selectOption('terminated');
      assert.equal(await dialog.getByText('Employment status dates cannot be earlier than the joining date.').count(), 0);
      await dialog.getByRole('button', { name: 'Save Changes' }).click();
      await dialog.getByText('Termination date is required.').waitFor();
      await dialog.getByLabel('Termination Date').click();
      await panel.getByRole('combobox', { name: 'Year' }).selectOption('2026');
      await panel.getByRole('combobox', { name: 'Month' }).selectOption({ label: 'November' });
      // The earliest termination date is the joining date.
      assert.equal(await panel.getByRole('button', { name: '2026-11-30' }).isDisabled(), true);
      await panel.getByRole('combobox', { name: 'Month' }).selectOption({ label: 'December' });
      await panel.getByRole('button', { name: '2026-12-10' }).click();
      // The old notice dates still stand before the new joining date.
      await dialog.getByLabel('Employee Status').selectOption('notice_period');
      await dialog.getByLabel('Notice Period Start').click();
      await panel.getByRole('button', { name: 'Clear' }).click();
      await dialog.getByLabel('Notice Period End').click();
      await panel.getByRole('button', { name: 'Clear' }).click();
      await dialog.getByLabel('Employee Status').selectOption('terminated');
      await dialog.getByRole('switch', { name: /Screenshot Monitoring/ }).click();
      await dialog.getByText('Disabled by HR').waitFor();
      await dialog.getByLabel('Designation / Job Title').fill(' Lead QA ');
      await dialog.getByRole('button', { name: 'Save Changes' }).click();
      await dialog.getByText('Employee details updated successfully.').waitFor();
      assert.deepEqual(ui.sent('PATCH', '/employees/12'), [
        {
          name: 'Ishara Liyanage',
          email: 'ishara.liyanage@veraro.test',
          role: 'Lead QA',
          joining_date: '2026-12-01',
          employment_status: 'terminated',
          notice_period_start_date: null,
          notice_period_end_date: null,
          separation_date: null,
          termination_date: '2026-12-10',
          screenshots_enabled: false,
        },
      ]);
      // 700 ms later the dialog closes.
      await page.clock.runFor(700);
      await dialog.waitFor({ state: 'detached' });
      await ui.row('ISHARA LIYANAGE').getByText('Terminated').waitFor();
      await ui.row('ISHARA LIYANAGE').getByText('2026-12-10').waitFor();

      backend.fail({ method: 'PATCH', path: '/employees/:id', status: 400, body: { message: 'Email already registered' }, times: 1 });
      await ui.row('ISHARA LIYANAGE').getByRole('button', { name: /Edit professional details/ }).click();
      await dialog.getByRole('button', { name: 'Save Changes' }).click();
      await dialog.getByRole('alert').getByText('Email already registered').waitFor();
    } finally {
      await ui.close();
    }
  });

  it('resets a registered device, keeping the dialog open on a refusal', async () => {
    const ui = await openDirectory();
    try {
      const { page } = ui;
      await ui.search('kamala');
      await ui.row('KAMALA SILVA').getByRole('button', { name: 'More' }).click();
      backend.fail({ method: 'POST', path: '/employees/:id/reset-device', status: 409, body: { detail: 'No device is registered' }, times: 1 });
      await ui.row('KAMALA SILVA').getByRole('button', { name: 'Reset Device' }).click();
      const dialog = page.getByRole('dialog', { name: 'Reset Registered Device' });
      await dialog.getByText('After this reset, the current PC/app installation can be registered to another employee on next login.').waitFor();
      await dialog.getByRole('button', { name: 'Reset Device' }).click();
      await page.getByRole('alert').getByText('No device is registered').waitFor();
      assert.equal(await dialog.isVisible(), true);
      await dialog.getByRole('button', { name: 'Reset Device' }).click();
      await page.getByText('Device registration released for Kamala Silva.').waitFor();
      await dialog.waitFor({ state: 'detached' });
      assert.equal(ui.requests('POST', '/employees/2/reset-device').length, 2);
    } finally {
      await ui.close();
    }
  });

  it('grants and withdraws HR access from the designated account, showing a refusal as an error', async () => {
    const ui = await openDirectory({ storage: { userEmail: '  HR@Veraro.Test ' } });
    try {
      const { page } = ui;
      await page.getByRole('button', { name: 'Assign HR User' }).click();
      const dialog = page.getByRole('dialog', { name: 'Assign HR User' });
      await dialog.getByText('Select an employee to grant HR access (14 available)').waitFor();
      await dialog.getByRole('list', { name: 'Currently Assigned HR Users' }).getByText('TEAM LEAD').waitFor();
      await dialog.getByRole('searchbox', { name: 'Search' }).fill('zzz');
      await dialog.getByText('No matching employees found.').waitFor();
      await dialog.getByRole('searchbox', { name: 'Search' }).fill('kasun');
      await dialog.getByRole('radio', { name: /KASUN SAMARASINGHE/ }).check();
      backend.fail({ method: 'POST', path: '/employees/:id/assign-hr', status: 403, body: { detail: 'Only the designated HR account can change HR access' }, times: 1 });
      await dialog.getByRole('button', { name: 'Assign as HR' }).click();
      await dialog.getByRole('alert').getByText('Failed to assign HR: Only the designated HR account can change HR access').waitFor();
      await dialog.getByRole('button', { name: 'Assign as HR' }).click();
      await dialog.getByText('Kasun Samarasinghe was assigned as HR successfully.').waitFor();
      assert.equal(ui.requests('POST', '/employees/9/assign-hr').length, 2);
      assert.equal(await dialog.getByRole('searchbox', { name: 'Search' }).inputValue(), '');
      const assigned = dialog.getByRole('list', { name: 'Currently Assigned HR Users' });
      await assigned.getByText('KASUN SAMARASINGHE').waitFor();
      await assigned.getByRole('listitem').filter({ hasText: 'KASUN SAMARASINGHE' }).getByRole('button', { name: 'Unassign' }).click();
      await dialog.getByText('Kasun Samarasinghe was unassigned from HR successfully.').waitFor();
      await waitUntil(async () => (await assigned.getByText('KASUN SAMARASINGHE').count()) === 0, 'the unassigned employee to leave the list');
    } finally {
      await ui.close();
    }
  });

  it('shows no HR assignment to another HR account', async () => {
    const ui = await openDirectory({ email: 'hr2@veraro.test' });
    try {
      await ui.page.getByRole('button', { name: '+ Add Developer' }).waitFor();
      assert.equal(await ui.page.getByRole('button', { name: 'Assign HR User' }).count(), 0);
    } finally {
      await ui.close();
    }
  });
});
