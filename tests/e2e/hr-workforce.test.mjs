// The HR console's Overview, Workforce Intelligence and Attendance tabs in Chromium against the
// fake backend's seeded organisation: the figure cards, the grid, the charts, the requests of
// the intelligence and attendance views, and their dates on the organisation's calendar; and the
// developer list of a large organisation, scrolled to its last employee.
import { after, before, beforeEach, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { startBackend } from '../fakes/backend.mjs';
import { launchBrowser, waitUntil } from './lib/browser.mjs';
import { openHrConsole } from './lib/hr-console.mjs';

// 18:31 UTC on 16 December is 00:01 on 17 December in Colombo.
const clock = new Date('2026-12-16T18:31:00Z');
const today = '2026-12-17';
// 11:30 in Colombo on a Wednesday: most of the organisation is at work.
const midday = new Date('2026-12-16T06:00:00Z');

const hours = (seconds) => `${Math.floor(seconds / 3600)}h ${String(Math.floor((seconds % 3600) / 60)).padStart(2, '0')}m`;

describe('HR console: overview, workforce intelligence and attendance', () => {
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

  const get = async (path) => {
    const token = backend.state.issueToken('hr2@veraro.test');
    return (await fetch(`${backend.url}${path}`, { headers: { Authorization: `Bearer ${token}` } })).json();
  };
  const queries = (path) => backend.requests().filter((r) => r.method === 'GET' && r.path === path).map((r) => r.query);

  it('draws the figure cards, the grid with its filters and pages, and both charts', async () => {
    backend.state.now = () => midday.getTime();
    const employees = (await get('/employees')).sort((a, b) => a.name.localeCompare(b.name));
    const tracked = employees.filter((e) => e.is_active !== false && !['hr', 'admin'].includes((e.account_role ?? 'employee').toLowerCase()));
    const ui = await openHrConsole(browser, backend, { clock: midday });
    try {
      const { page } = ui;
      const card = (title) => page.getByRole('article', { name: title });
      await card('Total Developers').getByText(String(tracked.length), { exact: true }).waitFor();
      const sum = (field) => tracked.reduce((total, e) => total + (e[field] ?? 0), 0);
      assert.equal(await card('Worked Today').getByText(hours(sum('workedToday')), { exact: true }).count(), 1);
      assert.equal(await card('Idle Today').getByText(hours(sum('idleDurationToday')), { exact: true }).count(), 1);
      const average = Math.round(sum('productivityScore') / tracked.length);
      assert.equal(await card('Avg Productivity').getByText(`${average}%`, { exact: true }).count(), 1);
      const activeCount = tracked.filter((e) => e.status === 'active').length;
      assert.equal(await card('Active Now').getByText(String(activeCount), { exact: true }).count(), 1);

      const grid = page.getByRole('list', { name: 'Employees' });
      assert.equal(await grid.getByRole('listitem').count(), Math.min(8, tracked.length));
      if (tracked.length > 8) await page.getByText(`Page 1 of ${Math.ceil(tracked.length / 8)}`).waitFor();
      await page.getByRole('button', { name: 'YEAR' }).click();
      await grid.getByText('Worked (year)').first().waitFor();
      await page.getByRole('searchbox').fill(tracked[2].email);
      assert.equal(await grid.getByRole('listitem').count(), 1);
      await page.getByRole('button', { name: 'Active Now' }).click();
      if (tracked[2].status !== 'active') await page.getByText('No Matching Employees').waitFor();
      await page.getByRole('button', { name: 'All', exact: true }).click();

      // The charts: each category's name drawn, and the tooltip's figures reached from the keyboard.
      const bars = page.getByRole('region', { name: 'Team Productivity Overview' }).getByRole('group', { name: 'Productivity and focus by employee' });
      for (const e of tracked.slice(0, 12)) await bars.getByText(e.name.split(' ')[0], { exact: true }).first().waitFor();
      await bars.focus();
      await page.keyboard.press('ArrowRight');
      await bars.getByRole('status').getByText(tracked[0].name.split(' ')[0], { exact: true }).waitFor();
      assert.deepEqual(await bars.getByRole('status').getByRole('listitem').allTextContents(), [
        `Productivity % : ${tracked[0].productivityScore ?? 0}`,
        `Focus Score : ${tracked[0].focusScore ?? 0}`,
      ]);
      const teamHours = await get('/analytics/team-hours?period=week');
      assert.ok(teamHours.length > 0);
      const line = page.getByRole('region', { name: 'This Week — Team Hours' }).getByRole('group', { name: 'Average hours by day' });
      for (const row of teamHours) await line.getByText(row.day, { exact: true }).first().waitFor();
      await line.focus();
      await page.keyboard.press('End');
      assert.deepEqual(await line.getByRole('status').getByRole('listitem').allTextContents(), [`Avg Hours : ${teamHours.at(-1).hours}`]);

      // A card opens Workforce Intelligence with its employee.
      await grid.getByRole('button').first().click();
      await page.getByRole('region', { name: 'Selected developer' }).getByRole('heading', { name: tracked[2].name }).waitFor();
    } finally {
      await ui.close();
    }
  });

  it('loads the activity of the Colombo day and the trend of the chosen period for the chosen developer', async () => {
    const ui = await openHrConsole(browser, backend, { clock });
    try {
      const { page } = ui;
      await ui.openTab('Workforce Intelligence');
      const person = page.getByRole('region', { name: 'Selected developer' });
      await person.waitFor();
      const employees = await get('/employees');
      const first = employees.slice().sort((a, b) => a.name.localeCompare(b.name))[0];
      await waitUntil(() => queries('/tracking/hr/app-activity').length > 0 && queries('/analytics/attendance-trend').length > 0, 'the first loads');
      assert.deepEqual(queries('/tracking/hr/app-activity').at(-1), { employee_id: String(first.id), date_value: today });
      assert.deepEqual(queries('/analytics/attendance-trend').at(-1), { employee_id: String(first.id), period: 'week' });
      assert.equal(await person.getByText(hours(first.missingToday), { exact: true }).count(), 1);

      // Another developer with a working history (the sign-in accounts have only what they record).
      const other = employees.find((e) => e.account_role === 'employee' && e.id !== first.id && e.is_active !== false && backend.state.org.byId(e.id).works);
      const developers = page.getByRole('complementary', { name: 'Select Developer' });
      await developers.getByRole('searchbox').fill(other.email);
      await developers.getByRole('button').click();
      const activity = page.getByRole('region', { name: 'App Activity' });
      await activity.getByText(`There is no application activity for ${today}.`).waitFor();
      await activity.getByRole('button', { name: '17 Dec 2026' }).click();
      await page.getByRole('dialog', { name: 'Choose date' }).getByRole('button', { name: '2026-12-16' }).click();
      await page.getByRole('list', { name: 'Applications' }).waitFor();
      assert.deepEqual(queries('/tracking/hr/app-activity').at(-1), { employee_id: String(other.id), date_value: '2026-12-16' });
      await page.getByRole('button', { name: 'month', exact: true }).click();
      await waitUntil(() => queries('/analytics/attendance-trend').at(-1)?.period === 'month', 'the month trend');
      assert.deepEqual(queries('/analytics/attendance-trend').at(-1), { employee_id: String(other.id), period: 'month' });
      const trend = await get(`/analytics/attendance-trend?employee_id=${other.id}&period=month`);
      const trendChart = page.getByRole('group', { name: 'Worked and missing hours' });
      await trendChart.getByText(trend.at(-1).name, { exact: true }).first().waitFor();
      await trendChart.focus();
      await page.keyboard.press('ArrowLeft');
      assert.deepEqual(await trendChart.getByRole('status').getByRole('listitem').allTextContents(), [
        `Worked (h) : ${trend.at(-1).worked}`,
        `Missing (h) : ${trend.at(-1).missing}`,
      ]);

      backend.fail({ method: 'GET', path: '/tracking/hr/app-activity', status: 500, body: { detail: 'Activity store offline' }, times: 1 });
      await activity.getByRole('button', { name: '16 Dec 2026' }).click();
      await page.getByRole('dialog', { name: 'Choose date' }).getByRole('button', { name: '2026-12-15' }).click();
      await page.getByRole('alert').filter({ hasText: 'Activity store offline' }).waitFor();
      await page.getByRole('button', { name: 'Retry' }).click();
      await page.getByRole('list', { name: 'Applications' }).waitFor();
    } finally {
      await ui.close();
    }
  });

  it('shows the chosen employee\'s day with sessions and punches, asks for the Colombo date, and shows a refusal', async () => {
    const ui = await openHrConsole(browser, backend, { clock });
    try {
      const { page } = ui;
      await ui.openTab('Attendance');
      await page.getByRole('heading', { name: 'Select an Employee' }).waitFor();
      // A generated employee with fingerprint punches on the 15th.
      const org = backend.state.org;
      const employee = org.employees.find((e) => e.works && e.name.split(' ').length === 2 && org.dayAt(e, '2026-12-15', clock.getTime()).punches.length > 0);
      backend.state.hrAttendance.days.set(`${employee.id}|${today}`, {
        date: today,
        employee_id: employee.id,
        employee_name: employee.name,
        status: 'Present',
        first_start: '12:00 AM',
        total_worked_seconds: 60,
        missing_seconds: 28740,
        sessions: [{ id: 9, source: 'Desktop Agent', start_time: '12:00 AM', stop_time: null, duration_seconds: 60, state: 'Tracking' }],
        biometric_punches: [{ id: 1, punch_time: '2026-12-16T18:30:00Z', state: 'Check In', verify_type: 1, terminal_sn: 'CQZ1' }],
      });
      await page.getByRole('button', { name: 'Select Employee' }).click();
      await page.getByRole('searchbox', { name: 'Search employees' }).fill(employee.email);
      await page.getByRole('list', { name: 'Employees' }).getByRole('button', { name: new RegExp(employee.name.toUpperCase()) }).click();
      const sessions = page.getByRole('region', { name: 'Tracking Sessions' });
      await sessions.getByRole('cell', { name: 'Active' }).waitFor();
      assert.deepEqual(queries('/attendance/day').at(-1), { employee_id: String(employee.id), date_value: today });
      const punches = page.getByRole('region', { name: 'Fingerprint Punches' });
      await punches.getByText(`${employee.name} · ${today} · 1 punch`).waitFor();
      assert.deepEqual(await punches.getByRole('row').nth(1).getByRole('cell').allTextContents(), ['1', '12:00 AM', 'Check In', 'Fingerprint', 'CQZ1']);
      await page.getByText('1 sessions').waitFor();

      await page.getByLabel('Attendance date').fill('2026-12-15');
      await sessions.getByText(`${employee.name} · 2026-12-15`).waitFor();
      assert.deepEqual(queries('/attendance/day').at(-1), { employee_id: String(employee.id), date_value: '2026-12-15' });
      await punches.getByText('Main Entrance').first().waitFor();

      backend.fail({ method: 'GET', path: '/attendance/day', status: 500, body: {}, times: 1 });
      await page.getByLabel('Attendance date').fill('2026-12-14');
      await page.getByRole('alert').filter({ hasText: 'Failed to load attendance (HTTP 500)' }).waitFor();
      assert.equal(await sessions.count(), 0);
      await page.getByRole('button', { name: 'Retry' }).click();
      await sessions.waitFor();
    } finally {
      await ui.close();
    }
  });
});

describe('HR console: the developer list of 500 employees', () => {
  let backend;
  let browser;
  before(async () => {
    backend = await startBackend({ port: 0, employees: 500 });
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await backend?.close();
  });

  it('draws the rows in view in a box of bounded height, and scrolls to the last employee', async () => {
    const token = backend.state.issueToken('hr2@veraro.test');
    const employees = await (await fetch(`${backend.url}/employees`, { headers: { Authorization: `Bearer ${token}` } })).json();
    assert.ok(employees.length >= 500);
    const last = employees.slice().sort((a, b) => a.name.localeCompare(b.name)).at(-1);
    const ui = await openHrConsole(browser, backend, { clock });
    try {
      const { page } = ui;
      await ui.openTab('Workforce Intelligence');
      const developers = page.getByRole('complementary', { name: 'Select Developer' });
      const rows = developers.getByRole('listitem');
      await rows.first().waitFor();
      const box = developers.getByRole('list');
      const scroller = box.locator('..');
      const drawn = async () => rows.count();
      const first = await drawn();
      assert.ok(first > 5 && first < 30, `${first} rows drawn of ${employees.length}`);
      // The box and the card around it stay short: the page does not scroll over the rows not drawn.
      assert.ok((await developers.boundingBox()).height < 800, 'the card is of bounded height');
      assert.ok(await page.evaluate(() => document.documentElement.scrollHeight < 3000), 'the page is not stretched by the list');

      // Scrolled in steps to the end, as a wheel does: the last employee is drawn and can be chosen.
      await scroller.hover();
      const atEnd = () => scroller.evaluate((element) => element.scrollTop > 0 && element.scrollTop + element.clientHeight >= element.scrollHeight - 1);
      for (let step = 0; step < 400 && !(await atEnd()); step += 1) await page.mouse.wheel(0, 600);
      assert.ok(await atEnd(), 'the list scrolls to its end');
      const end = rows.last().getByRole('button');
      assert.match(await end.textContent(), new RegExp(`${last.name.split(/\s+/).slice(-2).join(' ').toUpperCase()}`));
      assert.ok((await drawn()) < 30, `${await drawn()} rows drawn at the end of the list`);
      await end.click();
      await page.getByRole('region', { name: 'Selected developer' }).getByRole('heading', { name: last.name, exact: true }).waitFor();
    } finally {
      await ui.close();
    }
  });
});
