// The HR console's Reports tab in the browser against the fake backend, with a stand-in host
// whose two report commands record the payloads they receive: the progress report's requests
// and payload for a period, its failures (an employee's history, the host's refusal, a period
// that cannot be resolved), the busy dialog, and the details report of one employee.
import { after, before, beforeEach, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { createHost, launchBrowser, waitUntil } from './lib/browser.mjs';
import { openHrConsole } from './lib/hr-console.mjs';
import { startBackend } from '../fakes/backend.mjs';

// 00:15 on Thursday 17 December in Colombo, still the 16th in UTC.
const clock = new Date('2026-12-16T18:45:00Z');
const downloads = '/home/hr/Downloads';

function reportHost(commands = {}) {
  return createHost({
    save_hr_report_pdf: ({ payload }) => `${downloads}/${payload.filename}`,
    save_employee_details_report_pdf: ({ payload }) => `${downloads}/${payload.filename}`,
    ...commands,
  });
}

const hours = (seconds) => `${Math.floor(Math.max(0, seconds) / 3600)}h ${String(Math.floor((Math.max(0, seconds) % 3600) / 60)).padStart(2, '0')}m`;
const shortName = (name) => name.split(/\s+/).filter(Boolean).slice(-2).join(' ').toUpperCase();
const roleText = (role) => role.replace(/[_-]+/g, ' ').split(/\s+/).filter(Boolean).map((w) => w[0].toUpperCase() + w.slice(1).toLowerCase()).join(' ');

describe('HR console: reports', () => {
  let browser;
  let backend;
  before(async () => {
    browser = await launchBrowser();
    backend = await startBackend({ port: 0, employees: 6 });
  });
  after(async () => {
    await browser?.close();
    await backend?.close();
  });
  beforeEach(() => {
    backend.reset();
    // An event on a weekday takes that day out of the expected time like a holiday.
    backend.state.holidays = [{ id: 9, date: '2026-12-10', name: 'Year-end review', type: 'Company', category: 'Event', status: 'Scheduled' }];
  });

  async function openReports(host) {
    const ui = await openHrConsole(browser, backend, { host, clock });
    await ui.openTab('Reports');
    await ui.page.getByRole('heading', { name: 'Employee Progress Report' }).waitFor();
    return ui;
  }

  async function createProgressReport(ui, period) {
    const { page } = ui;
    await page.getByRole('button', { name: 'Configure Progress Report' }).click();
    const dialog = page.getByRole('dialog', { name: 'Download HR Report' });
    await dialog.getByRole('button', { name: new RegExp(`^${period}`) }).click();
    await dialog.getByRole('button', { name: 'Create PDF Report' }).click();
    return dialog;
  }

  it('sends one history request per employee and saves the month ranked, with the saved path', async () => {
    const host = reportHost();
    const ui = await openReports(host);
    try {
      const dialog = await createProgressReport(ui, 'This Month');
      await ui.page.getByText('Download complete').waitFor();
      assert.equal(await dialog.count(), 0, 'the dialog closes');
      const [call] = host.callsOf('save_hr_report_pdf');
      const path = `${downloads}/veraro-zuzova-employee-progress-2026-12.pdf`;
      assert.equal(await ui.page.getByText(`PDF report saved to ${path}`).isVisible(), true);

      // Every employee of the directory, HR and inactive accounts included, for 1 to 17 December.
      const employees = backend.state.org.employees;
      const history = ui.requests('GET', '/attendance/history');
      assert.deepEqual(
        history.map((r) => r.query).sort((a, b) => a.employee_id - b.employee_id),
        employees.map((e) => ({ employee_id: String(e.id), period: 'month', start_date: '2026-12-01', end_date: '2026-12-17' })),
      );

      // 13 weekdays from the 1st to the 17th, less the event on the 10th, at 8 hours.
      const expected = 12 * 8 * 3600;
      const token = backend.state.issueToken('hr2@veraro.test');
      const rows = await Promise.all(
        employees.map(async (e) => {
          const reply = await fetch(`${backend.url}/attendance/history?employee_id=${e.id}&period=month&start_date=2026-12-01&end_date=2026-12-17`, {
            headers: { authorization: `Bearer ${token}` },
          });
          const list = await reply.json();
          const sum = (key) => list.reduce((total, row) => total + row[key], 0);
          const worked = sum('worked_seconds');
          return { e, worked, idle: sum('idle_seconds'), productivity: Math.min(100, Math.round((sum('productive_seconds') * 100) / expected)) };
        }),
      );
      rows.sort((a, b) => b.productivity - a.productivity || b.worked - a.worked || a.e.name.localeCompare(b.e.name));
      assert.ok(rows[0].worked > 0, 'the seeded month has work in it');
      const employeesOut = rows.map(({ e, worked, idle, productivity }) => ({
        id: e.id,
        name: shortName(e.name),
        email: e.email,
        role: roleText(e.role),
        worked: hours(worked),
        missing: hours(expected - worked),
        idle: hours(idle),
        productivity: `${productivity}%`,
      }));
      assert.deepEqual(call.args, {
        payload: {
          filename: 'veraro-zuzova-employee-progress-2026-12.pdf',
          generated_date: 'Thursday, 17 December 2026',
          generated_time: '12:15:00 AM',
          period: 'This month - December 2026',
          top_employees: employeesOut.slice(0, 5).map((e, i) => ({ label: `${i + 1}. ${e.name}`, value: e.productivity })),
          employees: employeesOut,
        },
      });
    } finally {
      await ui.close();
    }
  });

  it('makes today the organisation day, not the UTC one, and ranks equal figures by name', async () => {
    const host = reportHost();
    const ui = await openReports(host);
    try {
      await createProgressReport(ui, 'Today');
      await ui.page.getByText('Download complete').waitFor();
      const { payload } = host.callsOf('save_hr_report_pdf')[0].args;
      assert.equal(payload.filename, 'veraro-zuzova-employee-progress-2026-12-17.pdf');
      assert.equal(payload.period, 'Today - Thursday, 17 December 2026');
      assert.deepEqual(new Set(ui.requests('GET', '/attendance/history').map((r) => `${r.query.period} ${r.query.start_date} ${r.query.end_date}`)), new Set(['day 2026-12-17 2026-12-17']));
      // Nobody has worked yet at a quarter past midnight: all at 0 %, in name order.
      const names = [...backend.state.org.employees].sort((a, b) => a.name.localeCompare(b.name)).map((e) => shortName(e.name));
      assert.deepEqual(payload.employees.map((e) => `${e.name} ${e.worked} ${e.missing} ${e.productivity}`), names.map((n) => `${n} 0h 00m 8h 00m 0%`));
    } finally {
      await ui.close();
    }
  });

  it('names the employee whose history failed, keeps the dialog open and saves nothing', async () => {
    const host = reportHost();
    const ui = await openReports(host);
    try {
      // The directory still lists an employee the history no longer knows.
      const gone = backend.state.org.employees.find((e) => e.name.startsWith('Kasun'));
      backend.state.org.byId = (id) => (Number(id) === gone.id ? null : backend.state.org.employees.find((e) => e.id === Number(id)) ?? null);
      const dialog = await createProgressReport(ui, 'This Week');
      await dialog.getByText('Report failed').waitFor();
      assert.equal(await dialog.getByText(`Failed to load report attendance for ${gone.name}`).isVisible(), true);
      assert.equal(host.callsOf('save_hr_report_pdf').length, 0);
      // The busy flag is cleared: the report can be retried at once.
      assert.equal(await dialog.getByRole('button', { name: 'Create PDF Report' }).isEnabled(), true);
    } finally {
      await ui.close();
    }
  });

  it('shows the host error text unchanged', async () => {
    const refusal = 'Unable to save HR report PDF: Permission denied (os error 13)';
    const host = reportHost({
      save_hr_report_pdf: () => {
        throw refusal;
      },
    });
    const ui = await openReports(host);
    try {
      const dialog = await createProgressReport(ui, 'Today');
      await dialog.getByText(refusal, { exact: true }).waitFor();
      assert.equal(await dialog.getByRole('alert').getByText('Report failed').isVisible(), true);
    } finally {
      await ui.close();
    }
  });

  it('refuses a cleared day without a request, and limits the day to today', async () => {
    const ui = await openReports(reportHost());
    try {
      const { page } = ui;
      await page.getByRole('button', { name: 'Configure Progress Report' }).click();
      const dialog = page.getByRole('dialog', { name: 'Download HR Report' });
      await dialog.getByRole('button', { name: /^Specific Day/ }).click();
      await dialog.getByRole('button', { name: 'Report Date' }).click();
      assert.equal(await page.getByRole('button', { name: '2026-12-18' }).isDisabled(), true);
      assert.equal(await page.getByRole('button', { name: '2026-12-17' }).isEnabled(), true);
      await page.getByRole('button', { name: 'Clear' }).click();
      await dialog.getByRole('button', { name: 'Create PDF Report' }).click();
      await dialog.getByText('Please select a valid report date or month.').waitFor();
      assert.equal(ui.requests('GET', '/attendance/history').length, 0);
    } finally {
      await ui.close();
    }
  });

  it('holds the dialog while the host saves, and a second press makes no second report', async () => {
    let finish;
    const host = reportHost({ save_hr_report_pdf: ({ payload }) => new Promise((resolve) => (finish = () => resolve(`${downloads}/${payload.filename}`))) });
    const ui = await openReports(host);
    try {
      const { page } = ui;
      await page.getByRole('button', { name: 'Configure Progress Report' }).click();
      const dialog = page.getByRole('dialog', { name: 'Download HR Report' });
      const create = dialog.getByRole('button', { name: 'Create PDF Report' });
      await create.evaluate((button) => {
        button.click();
        button.click();
      });
      await dialog.getByRole('button', { name: 'Preparing PDF...' }).waitFor();
      await waitUntil(() => host.callsOf('save_hr_report_pdf').length === 1, 'the save command');
      assert.equal(await dialog.getByRole('button', { name: 'Cancel' }).isDisabled(), true);
      await page.mouse.click(5, 5); // the backdrop
      assert.equal(await dialog.isVisible(), true);
      assert.equal(await page.getByRole('button', { name: 'Preparing Report...' }).isDisabled(), true);
      finish();
      await page.getByText('Download complete').waitFor();
      assert.equal(host.callsOf('save_hr_report_pdf').length, 1);
      assert.equal(ui.requests('GET', '/attendance/history').length, backend.state.org.employees.length);
    } finally {
      await ui.close();
    }
  });

  it('saves the details of the chosen employee', async () => {
    const host = reportHost();
    const ui = await openReports(host);
    try {
      const { page } = ui;
      const chosen = backend.state.org.employees.find((e) => e.employment_status === 'notice_period');
      const scope = page.getByRole('combobox', { name: 'Report Scope' });
      assert.equal(await scope.locator('option').first().textContent(), `All Employees (${backend.state.org.employees.length})`);
      await scope.selectOption({ label: `#${chosen.id} - ${chosen.name}` });
      await page.getByRole('button', { name: 'Generate Employee Details PDF' }).click();
      const slug = chosen.name.toLowerCase().replace(/[^a-z0-9]+/g, '-');
      const filename = `veraro-zuzova-employee-details-${chosen.id}-${slug}.pdf`;
      await page.getByText(`Employee details PDF saved to ${downloads}/${filename}`).waitFor();
      const [year, month, day] = chosen.dob.split('-');
      const months = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
      const [jy, jm, jd] = chosen.joinedDate.split('-');
      assert.deepEqual(host.callsOf('save_employee_details_report_pdf')[0].args.payload, {
        filename,
        generated_date: 'Thursday, 17 December 2026',
        generated_time: '12:15:00 AM',
        scope: `Employee #${chosen.id} - ${chosen.name}`,
        employees: [
          {
            id: chosen.id,
            name: chosen.name,
            name_with_initial: chosen.nameWithInitial,
            email: chosen.email,
            phone: chosen.phone,
            date_of_birth: `${day} ${months[month - 1]} ${year}`,
            nic: chosen.nic,
            designation: roleText(chosen.role),
            account_role: 'Employee',
            joining_date: `${jd} ${months[jm - 1]} ${jy}`,
            employment_status: 'Serving Notice Period',
            address: [chosen.address.line1, chosen.address.city, chosen.address.postalCode].join(', '),
            salary: `LKR ${chosen.salary.toLocaleString('en-US')}`,
            screenshot_policy: chosen.screenshots_enabled ? 'Enabled' : 'Disabled',
          },
        ],
      });
    } finally {
      await ui.close();
    }
  });
});
