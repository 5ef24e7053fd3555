// Activity through a hung backend in the real program: two windows take turns in front every
// 20 s while the backend holds every activity request for 80 s and, when the hang ends, stores
// what it held without answering. Each stretch in front has a title of its own, so a segment
// stored twice shows; the activity the backend holds for the session is within 30 s of the time
// the session tracked.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { launchApp } from './lib/app.mjs';
import { needs } from './lib/tool-needs.mjs';
import { activate, otherWindow, signInEmployee, startTrackingInApp, stopTrackingInApp } from './lib/employee-app.mjs';
import { activitiesOf, activitySeconds, retitle, settled, titlesStoredTwice, trackedSeconds } from './lib/tracked-record.mjs';
import { startBackend } from '../fakes/backend.mjs';

const employee = 'employee@veraro.test';
const stretchMs = 20_000;
const stretches = 7;

test('two windows every 20 s through an 80 s hang that stores what it held: every segment once, the activity within 30 s of the time tracked', needs(process.env.VZ_APP_BINARY, 'VZ_APP_BINARY (the program under test)'), async (t) => {
  const backend = await startBackend({ port: 8000 });
  backend.state.findUser(employee).screenshots_enabled = false;
  const home = mkdtempSync(join(tmpdir(), 'vz-activity-hang-'));
  const dataHome = join(home, 'data');
  const app = await launchApp({ env: { XDG_DATA_HOME: dataHome, TZ: 'Asia/Colombo' } });
  const windows = [await otherWindow('Ledger A'), await otherWindow('Ledger B')];
  try {
    await signInEmployee(app);
    await startTrackingInApp(app);
    const session = backend.state.tracking.sessions.at(-1);
    let hangEnd = 0;
    for (let i = 1; i <= stretches; i += 1) {
      const window = windows[i % 2];
      await retitle(window.id, `Ledger stretch ${i}`);
      await activate(window.id);
      // The hang begins a few seconds into the second stretch, so the first stretch's segment and
      // the next flushes meet it.
      if (i === 2) {
        await sleep(3_000);
        hangEnd = backend.hang({ path: '/tracking/activity*', seconds: 80 });
        await sleep(stretchMs - 3_000);
      } else {
        await sleep(stretchMs);
      }
    }
    assert.ok(Date.now() > hangEnd, 'the hang ended while tracking');
    await stopTrackingInApp(app);
    const delivered = await settled(dataHome, employee, 120_000);

    const tracked = trackedSeconds(session);
    const sent = activitySeconds(backend, session.id);
    t.diagnostic(`tracked ${tracked} s; the backend holds ${sent} s in ${activitiesOf(backend, session.id).length} segments: ` +
      activitiesOf(backend, session.id).map((a) => `${a.window_title || a.app_name} ${a.duration_seconds} s`).join(', '));
    assert.deepEqual(titlesStoredTwice(backend, session.id, /^Ledger stretch /), [], 'a segment stored twice');
    assert.ok(Math.abs(sent - tracked) <= 30, `${sent} s of activity for ${tracked} s tracked`);
    for (let i = 1; i <= stretches; i += 1) {
      assert.ok(activitiesOf(backend, session.id).some((a) => a.window_title === `Ledger stretch ${i}`), `stretch ${i} is missing`);
    }
    assert.ok(delivered, 'the program still keeps records two minutes after the stop');
  } finally {
    for (const window of windows) window.close();
    await app.close();
    await backend.close();
  }
});
