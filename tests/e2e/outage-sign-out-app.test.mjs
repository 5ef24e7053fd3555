// A forced sign-out by a 3-minute outage in the real program: the heartbeat gets no reply for
// 120 s and the program signs the employee out to the sign-in screen, where it is left. The
// session it was tracking is closed on the backend within a minute of the backend's return, so
// what the backend counts is the time it could not be reached, never the time after.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { launchApp } from './lib/app.mjs';
import { waitUntil } from './lib/browser.mjs';
import { needs } from './lib/tool-needs.mjs';
import { pageText, signInEmployee, startTrackingInApp } from './lib/employee-app.mjs';
import { startBackend } from '../fakes/backend.mjs';

const employee = 'employee@veraro.test';
const outageMs = 180_000;

test('after a forced sign-out by a 3-minute outage, left at the sign-in screen, the session is closed within a minute of the return', needs(process.env.VZ_APP_BINARY, 'VZ_APP_BINARY (the program under test)'), async (t) => {
  const backend = await startBackend({ port: 8000 });
  backend.state.findUser(employee).screenshots_enabled = false;
  const home = mkdtempSync(join(tmpdir(), 'vz-outage-sign-out-'));
  const app = await launchApp({ env: { XDG_DATA_HOME: join(home, 'data'), TZ: 'Asia/Colombo' } });
  try {
    await signInEmployee(app);
    await startTrackingInApp(app);
    const session = backend.state.tracking.sessions.at(-1);
    const beats = () => backend.requests().filter((r) => r.path === '/auth/heartbeat');
    const before = beats().length;
    await waitUntil(() => beats().length > before, 'a heartbeat answered while tracking', 45_000);

    const down = Date.now();
    backend.fail({ path: '/*', drop: true });
    await app.waitFor(pageText('System Authentication'), outageMs);
    const signedOut = Date.now();
    await sleep(Math.max(0, down + outageMs - Date.now()));
    backend.clearFailures();
    const back = Date.now();

    await waitUntil(() => !session.is_active, 'the session closed after the return', 90_000).catch(() => {});
    t.diagnostic(`signed out ${Math.round((signedOut - down) / 1000)} s into the outage; ` +
      (session.is_active ? 'the session is still open' : `closed ${Math.round((Date.parse(session.check_out) - back) / 1000)} s after the return, counting ${session.total_seconds} s`));
    assert.equal(session.is_active, false, 'the session is still open a minute and a half after the return');
    assert.ok(Date.parse(session.check_out) - back <= 60_000, 'closed more than a minute after the return');
    assert.ok(await app.execute(`return ${pageText('System Authentication')}`), 'left at the sign-in screen');
  } finally {
    await app.close();
    await backend.close();
  }
});
