// "Worked Today" in the real program after its window was minimised for over a minute: the
// worked-today refresh sets the figure from the backend meanwhile, and the first tick as the page
// shows again adds only the seconds since that refresh, so the figure is the earlier time of the
// day plus the session timer, each second counted once.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { launchApp } from './lib/app.mjs';
import { waitUntil } from './lib/browser.mjs';
import { needs } from './lib/tool-needs.mjs';
import {
  activate,
  durationSeconds,
  hmsSeconds,
  minimise,
  readTrackingFigures,
  signInEmployee,
  startTrackingInApp,
  windowIds,
} from './lib/employee-app.mjs';
import { startBackend } from '../fakes/backend.mjs';

const employee = 'employee@veraro.test';
const earlierSeconds = 1200; // a closed session earlier today
const hiddenMs = 75_000;

const colomboDay = (ms) => new Date(ms + 5.5 * 3600_000).toISOString().slice(0, 10);

test('after a minimised minute, worked today is the earlier time plus the session timer', needs(process.env.VZ_APP_BINARY, 'VZ_APP_BINARY (the program under test)'), async () => {
  // The whole run, the earlier session included, stays on one day in Colombo, where the day's
  // figure starts afresh.
  const runMs = hiddenMs + 120_000;
  if (colomboDay(Date.now() - 120_000) !== colomboDay(Date.now() + runMs)) await sleep(runMs);

  const backend = await startBackend({ port: 8000 });
  backend.state.findUser(employee).screenshots_enabled = false;
  const now = Date.now();
  backend.state.addTrackingSession(employee, {
    check_in: new Date(now - 90_000).toISOString(),
    check_out: new Date(now - 60_000).toISOString(),
    total_seconds: earlierSeconds,
  });
  const home = mkdtempSync(join(tmpdir(), 'vz-worked-today-'));
  const app = await launchApp({ env: { XDG_DATA_HOME: join(home, 'data'), TZ: 'Asia/Colombo' } });
  try {
    await signInEmployee(app);
    const historyReads = () => backend.requests().filter((r) => r.path === '/tracking/history' && r.query.date).length;
    const refreshesBeforeStart = historyReads();
    await startTrackingInApp(app);
    // The backend opens the session when the start request arrives, the page starts its timer
    // when the answer has come back: the backend's figure runs ahead of the timer by that
    // round trip, which ended before the page showed "Stop Tracking".
    const trackingShown = Date.now();
    const open = backend.state.tracking.sessions.find((s) => s.email === employee && s.is_active);
    const roundTripSeconds = Math.ceil((trackingShown - Date.parse(open.check_in)) / 1000);
    let started;
    await waitUntil(async () => hmsSeconds((started = await readTrackingFigures(app)).timer) >= 3, 'the timer', 15_000);
    if (historyReads() === refreshesBeforeStart) {
      // No refresh since the start: the page's own figure, the earlier time plus its timer.
      assert.equal(durationSeconds(started.worked) - hmsSeconds(started.timer), earlierSeconds);
    }

    const [id] = await windowIds('Veraro Zuzova');
    await minimise(id);
    await waitUntil(async () => (await readTrackingFigures(app)).visibility === 'hidden', 'the page to be hidden', 15_000);
    const refreshesBefore = historyReads();
    await sleep(hiddenMs);
    const refreshes = historyReads() - refreshesBefore;
    assert.ok(refreshes >= 1, 'the worked-today refresh ran while the window was minimised');

    await activate(id);
    await waitUntil(async () => (await readTrackingFigures(app)).visibility === 'visible', 'the page to be shown', 15_000);
    // The first tick as the page shows brings the timer past the minimised time. Between a
    // refresh and the next tick the figure runs ahead of the timer by the seconds since that
    // tick, so the figures are read over three ticks and the closest pair is the one a tick left.
    const readings = [];
    await waitUntil(async () => {
      const figures = await readTrackingFigures(app);
      const timer = hmsSeconds(figures.timer);
      if (timer * 1000 >= hiddenMs && !readings.some((r) => r.timer === timer)) {
        readings.push({ timer, worked: durationSeconds(figures.worked), text: figures });
      }
      return readings.length === 3;
    }, 'the session timer past the minimised time, over three ticks', 15_000);
    const shown = readings.reduce((a, b) => (b.worked - b.timer < a.worked - a.timer ? b : a));
    console.log(`shown again after ${hiddenMs / 1000} s minimised: session timer ${shown.text.timer}, ` +
      `worked today ${shown.text.worked}; the start's round trip under ${roundTripSeconds} s`);
    // Each second counted once: the figure is the earlier time plus the timer, ahead by at most
    // the start's round trip (the seconds are whole on both sides, so that bound is rounded up).
    const ahead = shown.worked - earlierSeconds - shown.timer;
    assert.ok(ahead >= 0 && ahead <= roundTripSeconds,
      `worked today ${shown.text.worked} is ${earlierSeconds} s plus the session timer ${shown.text.timer}` +
      ` plus at most the start's round trip of ${roundTripSeconds} s (${ahead} s)`);
  } finally {
    await app.close();
    await backend.close();
  }
});
