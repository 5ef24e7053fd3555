// A wall-clock change while tracking in the real program: its clock (and its WebKit processes')
// moves 3 hours ahead and back while two windows take turns in front; the monotonic clock runs
// on. The activity sent is within 30 s of the time tracked: the jump ahead adds no hours, the
// jump back drops no segment.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { launchApp } from './lib/app.mjs';
import { needs } from './lib/tool-needs.mjs';
import { activate, otherWindow, signInEmployee, startTrackingInApp, stopTrackingInApp } from './lib/employee-app.mjs';
import {
  activitiesOf, activitySeconds, hasFakeTime, retitle, settled, trackedSeconds, wallClockShifter,
} from './lib/tracked-record.mjs';
import { startBackend } from '../fakes/backend.mjs';

const employee = 'employee@veraro.test';
const stretchMs = 20_000;

test('a +3 h wall-clock change and back while tracking adds no more than 30 s to the activity sent', needs(process.env.VZ_APP_BINARY && hasFakeTime(), 'VZ_APP_BINARY and libfaketime'), async (t) => {
  const backend = await startBackend({ port: 8000 });
  backend.state.findUser(employee).screenshots_enabled = false;
  const home = mkdtempSync(join(tmpdir(), 'vz-clock-jump-'));
  const dataHome = join(home, 'data');
  const clock = wallClockShifter(home);
  const app = await launchApp({ binary: clock.binary, env: { XDG_DATA_HOME: dataHome, TZ: 'Asia/Colombo' } });
  const windows = [await otherWindow('Journal A'), await otherWindow('Journal B')];
  try {
    assert.ok(Math.abs((await app.execute('return Date.now()')) - Date.now()) < 60_000, 'the clock starts unmoved');
    await signInEmployee(app);
    await startTrackingInApp(app);
    const session = backend.state.tracking.sessions.at(-1);
    // Stretch 2 meets the jump ahead 10 s in, stretch 4 the jump back.
    for (let i = 1; i <= 5; i += 1) {
      const window = windows[i % 2];
      await retitle(window.id, `Journal stretch ${i}`);
      await activate(window.id);
      if (i === 2 || i === 4) {
        await sleep(stretchMs / 2);
        clock.shift(i === 2 ? '+3h' : '+0');
        await sleep(stretchMs / 2);
      } else {
        await sleep(stretchMs);
      }
    }
    await stopTrackingInApp(app);
    const delivered = await settled(dataHome, employee, 90_000);

    const tracked = trackedSeconds(session);
    const sent = activitySeconds(backend, session.id);
    t.diagnostic(`tracked ${tracked} s; sent ${sent} s: ` +
      activitiesOf(backend, session.id).map((a) => `${a.window_title || a.app_name} ${a.duration_seconds} s`).join(', '));
    assert.ok(sent <= tracked + 30, `${sent} s of activity sent for ${tracked} s tracked`);
    assert.ok(sent >= tracked - 30, `${sent} s of activity sent for ${tracked} s tracked: a segment was dropped`);
    assert.ok(delivered, 'the program still keeps records after the stop');
  } finally {
    for (const window of windows) window.close();
    await app.close();
    await backend.close();
  }
});
