// Activity outlives a crash of the real program: after 70 s in one window and a SIGKILL, the next
// start sends that stretch under its session (less at most one 5-second sample) before it closes
// the session the crash left open, and sends it once.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { launchApp } from './lib/app.mjs';
import { waitUntil } from './lib/browser.mjs';
import { needs } from './lib/tool-needs.mjs';
import { activate, consoleReady, otherWindow, pageText, signInEmployee, startTrackingInApp } from './lib/employee-app.mjs';
import { startBackend } from '../fakes/backend.mjs';

const employee = 'employee@veraro.test';
const title = 'Quarterly figures';
const stretchMs = 70_000;
const samplePollMs = 5_000;

test('after 70 s in one window and a SIGKILL, the next start sends that activity once, before it closes the session', needs(process.env.VZ_APP_BINARY, 'VZ_APP_BINARY (the program under test)'), async () => {
  const backend = await startBackend({ port: 8000 });
  backend.state.findUser(employee).screenshots_enabled = false;
  const home = mkdtempSync(join(tmpdir(), 'vz-activity-crash-'));
  const env = { XDG_DATA_HOME: join(home, 'data'), TZ: 'Asia/Colombo' };
  let app = await launchApp({ env });
  const figures = await otherWindow(title);
  try {
    await signInEmployee(app, { remember: true });
    await startTrackingInApp(app);
    const [session] = backend.state.tracking.sessions;
    await activate(figures.id);
    // The console has sampled the window: the stretch is counted from here.
    await app.waitFor(pageText(title), 15_000);
    const shownAt = Date.now();
    await sleep(stretchMs);
    assert.equal(backend.state.tracking.activities.filter((a) => a.window_title === title).length, 0,
      'the stretch is still the open segment when the program dies');
    process.kill(app.pid(), 'SIGKILL');
    const killedAt = Date.now();
    await app.close();

    app = await launchApp({ env });
    await consoleReady(app);
    await waitUntil(() => backend.state.tracking.activities.some((a) => a.window_title === title), 'the kept activity', 30_000);
    const sent = backend.state.tracking.activities.filter((a) => a.window_title === title);
    console.log(`after ${Math.round((killedAt - shownAt) / 1000)} s in "${title}" and a SIGKILL: ` +
      sent.map((a) => `${a.duration_seconds} s under session ${a.session_id}`).join(', '));
    assert.equal(sent.length, 1, 'sent once');
    assert.equal(sent[0].session_id, session.id, 'under the session it was recorded in');
    assert.ok(sent[0].duration_seconds * 1000 >= killedAt - shownAt - samplePollMs - 1000,
      `${sent[0].duration_seconds} s of the ${Math.round((killedAt - shownAt) / 1000)} s in the window`);
    // Sent before the stale-session check closed that session.
    const requests = backend.requests();
    const delivery = requests.findIndex((r) => r.path === '/tracking/activity/batch' &&
      r.body?.activities?.some((a) => a.window_title === title));
    const close = requests.findIndex((r) => r.path === '/tracking/stop' && r.body?.session_id === session.id);
    assert.ok(delivery >= 0 && close > delivery, `the activity (request ${delivery}) before the session's close (request ${close})`);

    // What was kept lies in a data folder of this user alone.
    const folder = join(env.XDG_DATA_HOME, 'com.rorivovare.verarozuzova');
    assert.equal(statSync(folder).mode & 0o077, 0, 'the data folder is owner-only');
  } finally {
    figures.close();
    await app.close();
    await backend.close();
  }
});
