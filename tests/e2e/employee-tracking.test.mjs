// The employee console's tracked time in the browser against the fake backend: the stale-session
// check, start and stop with the host flags, sampling and flushing, idle periods, the time-zone
// stop and the logout.
import { after, before, beforeEach, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, waitUntil } from './lib/browser.mjs';
import { consoleStart, openConsole, startTracking, trackingHost } from './lib/employee-console.mjs';
import { startBackend } from '../fakes/backend.mjs';

describe('employee console: tracked time', () => {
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

  const hostOrder = (ui) =>
    ui.host.callNames().filter((n) => /^(start|stop)_(tracking|screenshot_loop)$/.test(n));

  it('closes a session an earlier run left open, and keeps Start until that is done', async () => {
    const stale = backend.state.addTrackingSession('employee@veraro.test', {
      check_in: new Date(consoleStart.getTime() - 3600_000).toISOString(),
    });
    // The check's request waits until the click has been made: on a slow machine a fixed delay
    // could end first, and the click would then start tracking.
    let clicked;
    const afterClick = new Promise((resolve) => { clicked = resolve; });
    const host = trackingHost();
    const fetchNow = host.handlers['plugin:http|fetch'];
    host.handlers['plugin:http|fetch'] = async (args, h) => {
      if (new URL(args.url).pathname === '/tracking/current-session') await afterClick;
      return fetchNow(args, h);
    };
    const ui = await openConsole(browser, backend, { host, waitReady: false });
    try {
      const start = ui.page.getByRole('button', { name: 'Start Tracking' });
      assert.equal(await start.isDisabled(), true);
      await start.click({ force: true });
      clicked();
      await waitUntil(() => start.isEnabled(), 'Start Tracking enabled');
      assert.equal(ui.requests('POST', '/tracking/start').length, 0);
      const [stop] = ui.requests('POST', '/tracking/stop');
      assert.deepEqual(stop.body, { session_id: stale.id });
      assert.deepEqual(hostOrder(ui), ['stop_tracking']);
      assert.equal(stale.is_active, false);
      assert.equal(await ui.page.getByLabel('Tracking status').textContent(), 'Tracking Paused');
    } finally {
      await ui.close();
    }
  });

  it('a double click starts one session; the window is sampled, flushed and the stop closes it in order', async () => {
    const ui = await openConsole(browser, backend);
    try {
      const { page, host } = ui;
      await page.getByRole('button', { name: 'Start Tracking' }).dblclick();
      await ui.advanceUntil(() => page.getByRole('button', { name: 'Stop Tracking' }).isVisible(), 'tracking');
      await waitUntil(() => host.callsOf('start_screenshot_loop').length === 1, 'the screenshot loop');
      assert.equal(ui.requests('POST', '/tracking/start').length, 1);
      const installationId = await page.evaluate(() => localStorage.getItem('installation_id'));
      assert.deepEqual(ui.requests('POST', '/tracking/start')[0].body, { device_uuid: installationId });
      // Each shot carries the tracking session and the user it was taken under.
      assert.deepEqual(host.callsOf('start_screenshot_loop')[0].args, {
        userName: 'Nimal Perera',
        shotOwner: `${backend.state.tracking.sessions[0].id}|employee@veraro.test`,
      });
      assert.deepEqual(hostOrder(ui), ['start_tracking', 'start_screenshot_loop']);
      await page.getByText('Active: Code – main.cpp - veraro').waitFor();

      await ui.advance(12_000);
      host.probe.window = ['Firefox', 'Pull request 42 · veraro/zuzova · a very long title'];
      await ui.advance(20_000);
      await ui.waitForRequests('POST', '/tracking/activity/batch');
      const [batch] = ui.requests('POST', '/tracking/activity/batch');
      const sessionId = backend.state.tracking.sessions[0].id;
      assert.equal(batch.body.activities.length, 1);
      assert.deepEqual(batch.body.activities[0], {
        session_id: sessionId,
        app_name: 'Code',
        window_title: 'main.cpp - veraro',
        duration_seconds: batch.body.activities[0].duration_seconds,
        is_idle: false,
      });
      assert.ok(batch.body.activities[0].duration_seconds >= 14);
      await page.getByText('Active: Firefox – Pull request 42 · veraro/zuzov…').waitFor();

      const before = backend.requests().length;
      host.calls.length = 0;
      await page.getByRole('button', { name: 'Stop Tracking' }).click();
      await ui.advanceUntil(() => page.getByRole('button', { name: 'Start Tracking' }).isVisible(), 'stopped');
      await waitUntil(() => host.callsOf('stop_screenshot_loop').length === 1, 'the host flags');
      const after = backend.requests().slice(before).map((r) => `${r.method} ${r.path}`);
      assert.deepEqual(after.filter((r) => r.startsWith('POST /tracking')), ['POST /tracking/activity/batch', 'POST /tracking/stop']);
      assert.deepEqual(hostOrder(ui), ['stop_tracking', 'stop_screenshot_loop']);
      assert.equal(backend.state.tracking.sessions[0].is_active, false);
      assert.equal(await page.getByLabel('Session Timer').getByText('00:00:00').isVisible(), true);
    } finally {
      await ui.close();
    }
  });

  it('a start refused by the backend calls no host command and shows Start again', async () => {
    const ui = await openConsole(browser, backend);
    try {
      backend.fail({ method: 'POST', path: '/tracking/start', status: 500, times: 1 });
      await ui.page.getByRole('button', { name: 'Start Tracking' }).click();
      await waitUntil(() => ui.requests('POST', '/tracking/start').length === 1, 'the start');
      await ui.advanceUntil(() => ui.page.getByRole('button', { name: 'Start Tracking' }).isEnabled(), 'Start again');
      assert.deepEqual(hostOrder(ui), []);
    } finally {
      await ui.close();
    }
  });

  it('opens and closes an idle period and adds the backend figure to Idle Today', async () => {
    const ui = await openConsole(browser, backend);
    try {
      await startTracking(ui);
      // An idle period never reaches back before its session's start: the session runs past the
      // five minutes first, so the whole 300 s the X server counts are the session's.
      ui.host.probe.idle = 0;
      await ui.advance(300_000, 10_000);
      ui.host.probe.idle = 299;
      await ui.advance(10_000);
      assert.equal(ui.requests('POST', '/tracking/idle/start').length, 0);
      ui.host.probe.idle = 300;
      await ui.advance(10_000);
      await ui.waitForRequests('POST', '/tracking/idle/start');
      assert.deepEqual(ui.requests('POST', '/tracking/idle/start')[0].body, {
        session_id: backend.state.tracking.sessions[0].id,
        idle_seconds: 300,
      });
      ui.host.probe.idle = 420;
      await ui.advance(10_000);
      await ui.page.getByLabel('Idle Today').getByText('Current idle: 7m 0s').waitFor();
      assert.equal(await ui.page.getByLabel('Idle Today').locator('.ec-red').count(), 1);
      ui.host.probe.idle = 3;
      await ui.advance(10_000);
      await ui.waitForRequests('POST', '/tracking/idle/end');
      const [end] = ui.requests('POST', '/tracking/idle/end');
      assert.deepEqual(end.body, { idle_id: backend.state.tracking.idlePeriods[0].idle_id, deduction_percentage: 1 });
      const counted = backend.state.tracking.idlePeriods[0].duration;
      const minutes = Math.floor(counted / 60);
      await ui.page.getByLabel('Idle Today').getByText(`${minutes}m ${counted % 60}s`).waitFor();
    } finally {
      await ui.close();
    }
  });

  it('a wrong time zone stops the session and both host flags without a sound', async () => {
    const ui = await openConsole(browser, backend);
    try {
      await startTracking(ui);
      ui.host.calls.length = 0;
      await ui.setTimeZone('Europe/London');
      // The zone is read every 5 s and the gate follows 500 ms after the read: page time moves in
      // small steps so that the stop the read starts goes out before the gate, as it does in real time.
      await ui.advance(5_000, 100);
      await ui.advanceUntil(() => ui.requests('POST', '/tracking/stop').length >= 1, '1 × POST /tracking/stop');
      await waitUntil(() => ui.host.callsOf('stop_screenshot_loop').length >= 1, 'the host flags');
      assert.deepEqual(hostOrder(ui).slice(0, 2), ['stop_tracking', 'stop_screenshot_loop']);
      assert.equal(backend.state.tracking.sessions[0].is_active, false);
    } finally {
      await ui.close();
    }
  });

  it('logs out in order: flush, stop, host flags, logout request, then the sign-in screen', async () => {
    const ui = await openConsole(browser, backend);
    try {
      await startTracking(ui);
      await ui.advance(8_000);
      const before = backend.requests().length;
      ui.host.calls.length = 0;
      await ui.page.getByRole('button', { name: 'Profile menu' }).click();
      await ui.page.getByRole('menuitem', { name: 'Logout' }).click();
      await ui.waitForRequests('POST', '/auth/logout');
      const sent = backend.requests().slice(before).map((r) => `${r.method} ${r.path}`).filter((r) => r.startsWith('POST'));
      assert.deepEqual(sent, ['POST /tracking/activity/batch', 'POST /tracking/stop', 'POST /auth/logout']);
      assert.deepEqual(hostOrder(ui), ['stop_tracking', 'stop_screenshot_loop']);
      await ui.advance(300, 100);
      await ui.advanceUntil(() => ui.page.getByRole('heading', { name: 'System Authentication' }).isVisible(), 'the sign-in screen');
    } finally {
      await ui.close();
    }
  });

  it('signs out during the start-up check even when the backend answers nothing', async () => {
    // The check's request and the logout's own are never answered.
    const host = trackingHost();
    const fetchNow = host.handlers['plugin:http|fetch'];
    host.handlers['plugin:http|fetch'] = (args, h) =>
      ['/tracking/current-session', '/auth/logout'].includes(new URL(args.url).pathname) ? new Promise(() => {}) : fetchNow(args, h);
    const ui = await openConsole(browser, backend, { host, waitReady: false });
    try {
      assert.equal(await ui.page.getByRole('button', { name: 'Start Tracking' }).isDisabled(), true, 'the check is still running');
      await ui.page.getByRole('button', { name: 'Profile menu' }).click();
      await ui.page.getByRole('menuitem', { name: 'Logout' }).click();
      await waitUntil(() => host.calls.some((c) => c.name === 'plugin:http|fetch' && new URL(c.args.url).pathname === '/auth/logout'), 'the logout request');
      await ui.advanceUntil(() => ui.page.getByRole('heading', { name: 'System Authentication' }).isVisible(), 'the sign-in screen');
    } finally {
      await ui.close();
    }
  });

  it('with screenshots off for the user, the start stops the loop instead of starting it', async () => {
    backend.state.findUser('employee@veraro.test').screenshots_enabled = false;
    const ui = await openConsole(browser, backend, { host: trackingHost() });
    try {
      await ui.page.getByText('Screenshot monitoring disabled by HR').waitFor();
      await startTracking(ui);
      await waitUntil(() => ui.host.callsOf('stop_screenshot_loop').length >= 1, 'stop_screenshot_loop');
      assert.equal(ui.host.callsOf('start_screenshot_loop').length, 0);
      assert.equal(await ui.page.getByLabel('Screenshots Captured').getByText('Disabled by HR').isVisible(), true);
    } finally {
      await ui.close();
    }
  });
});
