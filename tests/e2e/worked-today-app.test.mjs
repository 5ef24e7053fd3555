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
    await startTrackingInApp(app);
    let started;
    await waitUntil(async () => hmsSeconds((started = await readTrackingFigures(app)).timer) >= 3, 'the timer', 15_000);
    assert.equal(durationSeconds(started.worked) - hmsSeconds(started.timer), earlierSeconds);

    const [id] = await windowIds('Veraro Zuzova');
    await minimise(id);
    await waitUntil(async () => (await readTrackingFigures(app)).visibility === 'hidden', 'the page to be hidden', 15_000);
    const historyReads = () => backend.requests().filter((r) => r.path === '/tracking/history' && r.query.date).length;
    const refreshesBefore = historyReads();
    await sleep(hiddenMs);
    const refreshes = historyReads() - refreshesBefore;
    assert.ok(refreshes >= 1, 'the worked-today refresh ran while the window was minimised');

    await activate(id);
    await waitUntil(async () => (await readTrackingFigures(app)).visibility === 'visible', 'the page to be shown', 15_000);
    // The first tick runs as the page shows; its figures are written a moment after.
    await sleep(300);
    const shown = await readTrackingFigures(app);
    const timer = hmsSeconds(shown.timer);
    const worked = durationSeconds(shown.worked);
    console.log(`shown again after ${hiddenMs / 1000} s minimised: session timer ${shown.timer}, worked today ${shown.worked}`);
    assert.ok(timer * 1000 >= hiddenMs, `the session timer ran on while hidden (${shown.timer})`);
    // The backend's figure comes from its clock and the timer from the page's: a second apart at most.
    assert.ok(Math.abs(worked - earlierSeconds - timer) <= 2, `worked today ${shown.worked} is ${earlierSeconds} s plus the session timer ${shown.timer}`);
  } finally {
    await app.close();
    await backend.close();
  }
});
