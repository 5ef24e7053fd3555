// The HR console frame in Chromium against the fake backend: which requests each tab sends, the
// spinner that replaces the whole console while they run, and the console's state kept across.
import { after, before, beforeEach, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { startBackend } from '../fakes/backend.mjs';
import { launchBrowser, waitUntil } from './lib/browser.mjs';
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
});
