// An idle period open when the real program is killed: the display has had no input since before
// the session began, so an idle period opens once its idle time passes 300 s; its start reaches
// back no further than the session's start. After a SIGKILL the next start of the same user ends
// that period before the stale-session check closes the session.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { launchApp } from './lib/app.mjs';
import { waitUntil } from './lib/browser.mjs';
import { needs } from './lib/tool-needs.mjs';
import { consoleReady, signInEmployee, startTrackingInApp } from './lib/employee-app.mjs';
import { keptEntries } from './lib/tracked-record.mjs';
import { startBackend } from '../fakes/backend.mjs';

const employee = 'employee@veraro.test';
// Idle before the session starts: none of it is the session's.
const idleBeforeMs = 30_000;

test('an idle period open at a kill is ended at the next start, and reaches back no further than its session', needs(process.env.VZ_APP_BINARY, 'VZ_APP_BINARY (the program under test)'), async (t) => {
  const backend = await startBackend({ port: 8000 });
  backend.state.findUser(employee).screenshots_enabled = false;
  const home = mkdtempSync(join(tmpdir(), 'vz-idle-kill-'));
  const env = { XDG_DATA_HOME: join(home, 'data'), TZ: 'Asia/Colombo' };
  const launched = Date.now();
  let app = await launchApp({ env });
  try {
    // The driver types into the page, not through the X server: the display's idle time runs on.
    await signInEmployee(app, { remember: true });
    await sleep(Math.max(0, launched + idleBeforeMs - Date.now()));
    await startTrackingInApp(app);
    const session = backend.state.tracking.sessions.at(-1);
    await waitUntil(() => backend.state.tracking.idlePeriods.length > 0, 'an idle period opened', 330_000);
    const [period] = backend.state.tracking.idlePeriods;
    t.diagnostic(`idle opened with ${period.idle_seconds} s, ${Math.round((Date.parse(period.started_at) - Date.parse(session.check_in)) / 1000)} s after the session's start`);
    assert.equal(period.session_id, session.id);
    assert.ok(Date.parse(period.started_at) >= Date.parse(session.check_in) - 1000,
      `the idle period starts ${Math.round((Date.parse(session.check_in) - Date.parse(period.started_at)) / 1000)} s before its session`);
    assert.equal(period.ended_at, null);
    // The kill comes once the program has kept the period's backend id: a kill between the
    // backend's answer and that write leaves a start the next run cannot place (the backend has
    // no list of idle periods to read it back from), which is not what this test is about. On a
    // busy machine the page may take seconds over the answer.
    const keptOpen = () => (keptEntries(env.XDG_DATA_HOME, employee) ?? [])
      .some((e) => e?.record?.kind === 'idle' && Number(e.record.idle_id) === period.idle_id);
    await waitUntil(keptOpen, 'the open idle period kept with its backend id', 60_000);

    process.kill(app.pid(), 'SIGKILL');
    await app.close();
    const restart = Date.now();
    app = await launchApp({ env });
    await consoleReady(app);
    await waitUntil(() => period.ended_at !== null, 'the idle period ended at the next start', 60_000).catch(() => {});
    t.diagnostic(period.ended_at === null ? 'the idle period is still open' : `ended ${Math.round((Date.parse(period.ended_at) - restart) / 1000)} s after the restart, ${period.duration} s long`);
    assert.notEqual(period.ended_at, null, 'the idle period is still open a minute after the next start');
    const requests = backend.requests().filter((r) => r.time >= restart);
    const end = requests.findIndex((r) => r.path === '/tracking/idle/end' && Number(r.body?.idle_id) === period.idle_id);
    const stop = requests.findIndex((r) => r.path === '/tracking/stop' && Number(r.body?.session_id) === session.id);
    assert.ok(stop === -1 || end < stop, `the idle end (request ${end}) before the stale session's stop (request ${stop})`);
    assert.equal(session.is_active, false, 'the stale session was closed');
  } finally {
    await app.close();
    await backend.close();
  }
});
