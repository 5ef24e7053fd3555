// The HR console frame in Chromium against the fake backend: which requests each tab sends, the
// spinner that replaces the whole console while they run, and the console's state kept across.
import { after, before, beforeEach, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { startBackend } from '../fakes/backend.mjs';
import { launchBrowser, shownLogo, waitUntil } from './lib/browser.mjs';
import { openHrConsole } from './lib/hr-console.mjs';

// The requests of each tab's loaders (method and path), as the console's table names them.
const tabRequests = {
  Overview: ['GET /employees', 'GET /leave/requests', 'GET /analytics/team-hours', 'GET /support/hr/tickets'],
  Employees: ['GET /employees'],
  'Workforce Intelligence': ['GET /employees', 'GET /leave/requests'],
  Attendance: ['GET /employees', 'GET /hours/hr/manual-requests'],
  'Biometric Attendance': [],
  Screenshots: ['GET /tracking/hr/screenshots'],
  'Leave Management': ['GET /employees', 'GET /leave/requests'],
  'Support Tickets': ['GET /support/hr/tickets'],
  'Salary & Deductions': ['GET /employees', 'GET /leave/requests'],
  Reports: ['GET /employees', 'GET /holidays', 'GET /settings'],
  'Holiday Calendar': ['GET /holidays'],
  Settings: ['GET /settings', 'GET /settings/email'],
};
const loaderPaths = new Set(Object.values(tabRequests).flat());
const loaderRequests = (backend, since) =>
  backend
    .requests()
    .slice(since)
    .map((r) => `${r.method} ${r.path}`)
    .filter((r) => loaderPaths.has(r))
    .sort();

describe('HR console frame', () => {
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

  it('sends the start\'s loads and the overview row, then each tab\'s row once, with the bearer token', async () => {
    const ui = await openHrConsole(browser, backend);
    try {
      await waitUntil(() => loaderRequests(backend, 0).length >= 10, 'the start loads');
      assert.deepEqual(loaderRequests(backend, 0), [
        ...['GET /employees', 'GET /leave/requests', 'GET /holidays', 'GET /settings', 'GET /analytics/team-hours', 'GET /support/hr/tickets'],
        ...tabRequests.Overview,
      ].sort());
      const token = ui.host.authSession.token;
      for (const request of backend.requests().filter((r) => loaderPaths.has(`${r.method} ${r.path}`))) {
        assert.equal(request.headers.authorization, `Bearer ${token}`, request.path);
        assert.equal(request.headers.origin !== undefined, true, 'the web view\'s own request');
      }
      const teamHours = backend.requests().find((r) => r.path === '/analytics/team-hours');
      assert.deepEqual(teamHours.query, { period: 'week' });
      for (const [name, expected] of Object.entries(tabRequests).filter(([tab]) => tab !== 'Overview')) {
        const since = backend.requests().length;
        await ui.openTab(name);
        await waitUntil(() => loaderRequests(backend, since).length >= expected.length, `the loads of ${name}`);
        await new Promise((resolve) => setTimeout(resolve, 50));
        assert.deepEqual(loaderRequests(backend, since), [...expected].sort(), name);
      }
    } finally {
      await ui.close();
    }
  });
  it('replaces the whole console by the spinner while a tab loads, and keeps the tab states', async () => {
    const ui = await openHrConsole(browser, backend);
    try {
      const { page } = ui;
      await ui.openTab('Employees');
      await page.getByRole('searchbox', { name: 'Search' }).fill('silva');
      await page.getByRole('combobox', { name: 'Accounts' }).selectOption('all');
      await page.getByRole('button', { name: '+ Add Developer' }).click();
      await page.getByRole('dialog', { name: 'Add Developer' }).getByLabel('Full Name').fill('Half Typed');
      await page.getByRole('button', { name: 'Cancel' }).click();

      backend.fail({ method: 'GET', path: '/support/hr/tickets', delayMs: 1500, times: 1 });
      await ui.tab('Support Tickets').click();
      await ui.spinner().waitFor();
      assert.equal(await page.getByRole('button', { name: 'Disconnect' }).count(), 0, 'the header goes with the rest');
      assert.equal(await page.getByRole('tablist').count(), 0);
      await ui.spinner().waitFor({ state: 'detached' });
      assert.equal(await ui.tab('Support Tickets').getAttribute('aria-selected'), 'true');
      // The header built afresh shows the logo drawn once at the size it is shown.
      const logo = await shownLogo(page);
      assert.equal(logo.picture, logo.shown);

      await ui.openTab('Employees');
      assert.equal(await page.getByRole('searchbox', { name: 'Search' }).inputValue(), 'silva');
      assert.equal(await page.getByRole('combobox', { name: 'Accounts' }).inputValue(), 'all');
      await page.getByRole('button', { name: '+ Add Developer' }).click();
      assert.equal(await page.getByRole('dialog', { name: 'Add Developer' }).getByLabel('Full Name').inputValue(), 'Half Typed');
    } finally {
      await ui.close();
    }
  });

  it('shows no spinner for the biometric tab, so nothing is rebuilt', async () => {
    const ui = await openHrConsole(browser, backend);
    try {
      const { page } = ui;
      const bellLoads = () => backend.requests().filter((r) => r.method === 'GET' && r.path === '/notifications').length;
      await waitUntil(() => bellLoads() >= 1, 'the bell\'s first load');
      const before = bellLoads();
      const sent = backend.requests().length;
      await ui.tab('Biometric Attendance').click();
      assert.equal(await ui.spinner().count(), 0);
      assert.equal(await page.locator('.hr-biometric').isVisible(), true);
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.equal(bellLoads(), before, 'the notification centre was not mounted again');
      assert.deepEqual(loaderRequests(backend, sent), []);
      // Any other tab rebuilds the console, the notification centre with it.
      await ui.openTab('Holiday Calendar');
      await waitUntil(() => bellLoads() > before, 'the bell loading again after the spinner');
      assert.equal(await page.locator('.hr-biometric').isVisible(), false);
    } finally {
      await ui.close();
    }
  });

  it('shows a failed load with its text and retries it', async () => {
    const ui = await openHrConsole(browser, backend);
    try {
      const { page } = ui;
      backend.fail({ method: 'GET', path: '/employees', status: 500, times: 1 });
      await ui.openTab('Employees');
      await page.getByRole('alert').getByText('Failed to load employees').waitFor();
      await page.getByRole('button', { name: 'Retry' }).click();
      await page.getByRole('list', { name: 'Employee directory' }).waitFor();
      assert.equal(await page.getByText('Failed to load employees').count(), 0);
    } finally {
      await ui.close();
    }
  });

  it('opens the tab a notification names and ignores an unknown target', async () => {
    backend.state.notify('hr@veraro.test', { id: 1, title: 'Manual hours waiting', action_url: 'manual-hours' });
    backend.state.notify('hr@veraro.test', { id: 2, title: 'Somewhere else', action_url: 'nowhere' });
    backend.state.notify('hr@veraro.test', { id: 3, title: 'Calendar changed', action_url: 'company-calendar' });
    const ui = await openHrConsole(browser, backend);
    try {
      const { page } = ui;
      const bell = page.getByTitle('Notifications');
      const panel = page.getByRole('region', { name: 'Notifications' });
      await bell.click();
      await panel.getByText('Somewhere else').click();
      await new Promise((resolve) => setTimeout(resolve, 200));
      assert.equal(await ui.tab('Overview').getAttribute('aria-selected'), 'true');
      if (!(await panel.isVisible())) await bell.click();
      await panel.getByText('Manual hours waiting').click();
      await ui.tab('Attendance').and(page.locator('[aria-selected="true"]')).waitFor();
      await bell.click();
      await panel.getByText('Calendar changed').click();
      await ui.tab('Holiday Calendar').and(page.locator('[aria-selected="true"]')).waitFor();
    } finally {
      await ui.close();
    }
  });

  it('changes the HR password after its checks, and stays signed in', async () => {
    const ui = await openHrConsole(browser, backend);
    try {
      const { page } = ui;
      await ui.openTab('Settings');
      const form = page.getByRole('form', { name: 'HR Account Security' });
      const submit = form.getByRole('button', { name: 'Update HR Password' });
      const fill = async (current, next, confirm) => {
        await form.getByLabel('Current Password').fill(current);
        await form.getByLabel('New Password').fill(next);
        await form.getByLabel('Confirm Password').fill(confirm);
        await submit.click();
      };
      for (const [fields, text] of [
        [['   ', 'secret1', 'secret1'], 'Current password is required.'],
        [['Passw0rd!', '   ', '   '], 'New password is required.'],
        [['Passw0rd!', '12345', '12345'], 'New password must be at least 6 characters.'],
        [['Passw0rd!', 'secret1', 'secret2'], 'New password and confirmation do not match.'],
        [['Passw0rd!', 'Passw0rd!', 'Passw0rd!'], 'New password must be different from the current password.'],
        [['wrong-one', '123456', '123456'], 'Current password is incorrect'],
      ]) {
        await fill(...fields);
        await form.getByRole('alert').getByText(text, { exact: true }).waitFor();
      }
      assert.equal(ui.requests('POST', '/auth/change-password').length, 1);
      await form.getByRole('button', { name: 'Show password' }).first().click();
      assert.equal(await form.getByLabel('Current Password').getAttribute('type'), 'text');
      await fill('Passw0rd!', '123456', '123456');
      await form.getByRole('status').getByText('HR password changed successfully.').waitFor();
      assert.deepEqual(ui.requests('POST', '/auth/change-password').at(-1).body, { old_password: 'Passw0rd!', new_password: '123456' });
      assert.equal(await form.getByLabel('New Password').inputValue(), '');
      assert.equal(await page.getByRole('button', { name: 'Disconnect' }).isVisible(), true);
      backend.fail({ method: 'POST', path: '/auth/change-password', status: 500, body: 'oops', times: 1 });
      await fill('123456', 'abcdef', 'abcdef');
      await form.getByRole('alert').getByText('Failed to change password (500)').waitFor();
    } finally {
      await ui.close();
    }
  });
});
