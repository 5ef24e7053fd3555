// The notification centre against the fake backend: list, pushes, read marks, announcements and
// the live connection's back-off.
import { after, before, beforeEach, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openUi, signIn, waitUntil } from './lib/browser.mjs';
import { startBackend } from '../fakes/backend.mjs';

const start = new Date('2026-07-12T04:00:00Z');
const minutesAgo = (m) => new Date(start.getTime() - m * 60_000).toISOString();
const employee = 'employee@veraro.test';

describe('notification centre', () => {
  let browser;
  let backend;
  before(async () => {
    browser = await launchBrowser();
    backend = await startBackend({ port: 0 });
  });
  after(async () => {
    await browser?.close();
    await backend?.close();
  });
  beforeEach(() => backend.reset());

  const requestsTo = (method, path) => backend.requests().filter((r) => r.method === method && r.path === path);
  const settle = () => new Promise((resolve) => setTimeout(resolve, 60));

  async function signedIn(email = employee, side = 'employee') {
    const ui = await openUi(browser, backend.url, { clock: start });
    try {
      await signIn(ui.page, { email, side });
      await ui.page.getByRole('button', { name: /^(Disconnect|Profile menu)$/ }).waitFor();
      await ui.page.locator('.vz-notify-bell-dot[data-live="true"]').waitFor({ state: 'attached' });
    } catch (error) {
      await ui.close();
      throw error;
    }
    return { ui, bell: ui.page.getByTitle('Notifications'), panel: ui.page.getByRole('region', { name: 'Notifications' }) };
  }

  it('lists, pushes, marks read and opens the tab a notification names', async () => {
    backend.state.notify(employee, { id: 'a/b c', title: 'Leave approved', category: 'leave', action_url: 'leaves', created_at: minutesAgo(1.5) });
    backend.state.notify(employee, { id: 2, title: '<b>Plain</b>', message: '<img src=x onerror="window.hacked=1">', created_at: minutesAgo(180) });
    const { ui, bell, panel } = await signedIn();
    try {
      await waitUntil(async () => (await bell.getAttribute('aria-label')) === '2 unread notifications', 'the first list');
      await bell.click();
      await panel.getByText('Live updates connected').waitFor();
      await panel.getByText('<b>Plain</b>', { exact: true }).waitFor();
      assert.equal(await panel.getByText('1m ago').isVisible(), true);
      assert.equal(await panel.getByText('3h ago').isVisible(), true);
      assert.equal(await ui.page.evaluate(() => window.hacked), undefined);

      // A push of a listed id moves it to the top without a duplicate and shows a toast.
      backend.state.notify(employee, { id: 2, title: 'Updated', message: 'again' });
      const toast = ui.page.getByRole('status').filter({ hasText: 'Updated' });
      await toast.waitFor();
      assert.equal(await bell.getAttribute('aria-label'), '3 unread notifications');
      assert.deepEqual(await panel.locator('li strong').allTextContents(), ['Updated', 'Leave approved']);
      await ui.page.clock.runFor(6000);
      assert.equal(await toast.count(), 0, 'the toast is gone after 6 s');

      // Clicking marks it read through an encoded path, opens its tab and closes the panel.
      await panel.getByText('Leave approved').click();
      await waitUntil(
        async () => (await ui.page.getByRole('tab', { name: 'Leave', exact: true }).getAttribute('aria-selected')) === 'true',
        'the Leave tab',
      );
      assert.deepEqual(backend.requests().filter((r) => r.method === 'PATCH').map((r) => r.path), ['/notifications/a%2Fb%20c/read']);
      assert.equal(await panel.count(), 0);
      assert.equal(await bell.getAttribute('aria-label'), '1 unread notifications');

      // Without a target the panel stays open; read-all clears the count.
      await bell.click();
      await panel.getByText('Updated').click();
      await waitUntil(async () => (await bell.getAttribute('aria-label')) === '0 unread notifications', 'the count after reading');
      assert.equal(await panel.isVisible(), true);
      backend.state.notify(employee, { title: 'Third' });
      await panel.getByRole('button', { name: 'Read all' }).click();
      await waitUntil(async () => (await bell.getAttribute('aria-label')) === '0 unread notifications', 'read-all');
      assert.equal(requestsTo('POST', '/notifications/read-all').length, 1);
    } finally {
      await ui.close();
    }
  });

  it('a toast of a notification already read from the list does not mark it read again', async () => {
    backend.state.notify(employee, { id: 'old', title: 'Older', created_at: minutesAgo(5) });
    const { ui, bell, panel } = await signedIn();
    try {
      await waitUntil(async () => (await bell.getAttribute('aria-label')) === '1 unread notifications', 'the first list');
      await bell.click();
      await panel.getByText('Older').waitFor();
      backend.state.notify(employee, { id: 'new', title: 'Fresh', message: 'pushed' });
      const toast = ui.page.getByRole('status').filter({ hasText: 'Fresh' });
      await toast.waitFor();
      await waitUntil(async () => (await bell.getAttribute('aria-label')) === '2 unread notifications', 'the push');
      await panel.getByText('Fresh').click();
      await waitUntil(async () => (await bell.getAttribute('aria-label')) === '1 unread notifications', 'read from the list');
      await toast.click();
      await waitUntil(async () => (await toast.count()) === 0, 'the toast to go');
      await settle();
      assert.deepEqual(backend.requests().filter((r) => r.method === 'PATCH').map((r) => r.path), ['/notifications/new/read']);
      assert.equal(await bell.getAttribute('aria-label'), '1 unread notifications');
    } finally {
      await ui.close();
    }
  });

  it('the read request of an id with path characters stays one segment', async () => {
    backend.state.notify(employee, { id: '../../auth/logout', title: 'Odd id' });
    const { ui, bell, panel } = await signedIn();
    try {
      await bell.click();
      await panel.getByText('Odd id').click();
      await waitUntil(() => backend.requests().some((r) => r.method === 'PATCH'), 'the read request');
      const patch = backend.requests().find((r) => r.method === 'PATCH');
      assert.equal(patch.path, '/notifications/..%2F..%2Fauth%2Flogout/read');
      assert.equal(requestsTo('POST', '/auth/logout').length, 0);
    } finally {
      await ui.close();
    }
  });

  it('polls quietly every 30 s and pings the socket every 25 s', async () => {
    const { ui } = await signedIn();
    try {
      const polls = () => requestsTo('GET', '/notifications');
      const first = polls().length;
      assert.equal(polls()[0].query.limit, '50');
      await ui.page.clock.runFor(25_000);
      await waitUntil(() => backend.state.socketMessages.filter((m) => m.data === 'ping').length === 1, 'the first ping');
      await ui.page.clock.runFor(5_000);
      await waitUntil(() => polls().length === first + 1, 'the 30 s poll');
      const ticket = requestsTo('POST', '/notifications/ws-ticket');
      const socket = backend.requests().find((r) => r.upgrade);
      assert.equal(ticket.length, 1);
      assert.equal(ticket[0].headers.authorization?.startsWith('Bearer '), true);
      assert.ok(socket.query.ticket, 'the ticket travels in the socket address');
    } finally {
      await ui.close();
    }
  });

  it('reconnects after 1, 2, 4, 8, 16, 30 and 30 s, and after 1 s again once connected', async () => {
    const { ui } = await signedIn();
    const tickets = () => requestsTo('POST', '/notifications/ws-ticket').length;
    const dot = ui.page.locator('.vz-notify-bell-dot');
    const closeServerSockets = () => {
      for (const socket of backend.state.notificationSockets.get(employee) ?? []) socket.close();
    };
    async function expectRetryAfter(ms) {
      const before = tickets();
      await ui.page.clock.runFor(ms - 1);
      await settle();
      assert.equal(tickets(), before, `no retry before ${ms} ms`);
      await ui.page.clock.runFor(1);
      await waitUntil(() => tickets() === before + 1, `the retry after ${ms} ms`);
      await settle();
    }
    try {
      backend.fail({ method: 'POST', path: '/notifications/ws-ticket', status: 503 });
      closeServerSockets();
      await waitUntil(async () => (await dot.getAttribute('data-live')) === 'false', 'the amber dot');
      for (const ms of [1000, 2000, 4000, 8000, 16000, 30000, 30000]) await expectRetryAfter(ms);

      backend.clearFailures();
      await expectRetryAfter(30000);
      await waitUntil(async () => (await dot.getAttribute('data-live')) === 'true', 'the green dot');
      closeServerSockets();
      await waitUntil(async () => (await dot.getAttribute('data-live')) === 'false', 'the amber dot again');
      await expectRetryAfter(1000);
    } finally {
      await ui.close();
    }
  });

  it('HR users send announcements; the form checks its fields first', async () => {
    const { ui, bell, panel } = await signedIn('hr2@veraro.test', 'hr');
    try {
      await bell.click();
      await panel.getByRole('button', { name: 'Announce' }).click();
      await panel.getByRole('textbox', { name: 'Announcement message' }).fill('Office closes at 3 PM');
      await panel.getByRole('button', { name: 'Send to Everyone' }).click();
      await panel.getByText('Title and message are required.').waitFor();
      assert.equal(requestsTo('POST', '/notifications/announcements').length, 0);

      await panel.getByRole('textbox', { name: 'Announcement title' }).fill('Early close');
      await panel.getByRole('button', { name: 'Send to Everyone' }).click();
      await panel.getByText(`Announcement sent to ${backend.state.users.filter((u) => u.is_active).length} users.`).waitFor();
      const [sent] = requestsTo('POST', '/notifications/announcements');
      assert.deepEqual(sent.body, { title: 'Early close', message: 'Office closes at 3 PM', send_to_all: true, severity: 'info' });
      assert.equal(await panel.getByRole('textbox', { name: 'Announcement title' }).inputValue(), '');

      backend.fail({ path: '/notifications/announcements', status: 403, body: { detail: 'Only HR can send announcements' } });
      await panel.getByRole('textbox', { name: 'Announcement title' }).fill('Again');
      await panel.getByRole('textbox', { name: 'Announcement message' }).fill('Body');
      await panel.getByRole('button', { name: 'Send to Everyone' }).click();
      await panel.getByText('Only HR can send announcements').waitFor();
      assert.equal(await panel.getByRole('textbox', { name: 'Announcement title' }).inputValue(), 'Again');
    } finally {
      await ui.close();
    }
  });

  it('an employee has no announcement form, and a failed list shows with a retry', async () => {
    backend.fail({ method: 'GET', path: '/notifications', status: 500, body: { detail: 'Database is down' }, times: 2 });
    const { ui, bell, panel } = await signedIn();
    try {
      await bell.click();
      await panel.getByText('Database is down').waitFor();
      assert.equal(await panel.getByRole('button', { name: 'Announce' }).count(), 0);
      await panel.getByRole('button', { name: 'Retry' }).click();
      await panel.getByText('No notifications yet.').waitFor();
    } finally {
      await ui.close();
    }
  });
});
