// A laptop that sleeps 130 s and wakes without its network, which comes back 20 s later: the
// program stays signed in and keeps tracking. The sleep stops the program and every WebKit
// process it started (SIGSTOP), as a suspended machine does; "no network" is a backend that ends
// every connection without a reply.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { launchApp } from './lib/app.mjs';
import { waitUntil } from './lib/browser.mjs';
import { descendants } from './lib/procfs.mjs';
import { needs } from './lib/tool-needs.mjs';
import { pageText, signInEmployee, startTrackingInApp } from './lib/employee-app.mjs';
import { startBackend } from '../fakes/backend.mjs';

const employee = 'employee@veraro.test';

test('after 130 s asleep with the network down and back 20 s after the wake, still signed in and tracking', needs(process.env.VZ_APP_BINARY, 'VZ_APP_BINARY (the program under test)'), async () => {
  const backend = await startBackend({ port: 8000 });
  backend.state.findUser(employee).screenshots_enabled = false;
  const home = mkdtempSync(join(tmpdir(), 'vz-heartbeat-sleep-'));
  const app = await launchApp({ env: { XDG_DATA_HOME: join(home, 'data'), TZ: 'Asia/Colombo' } });
  let stopped = [];
  try {
    await signInEmployee(app);
    await startTrackingInApp(app);
    const beats = () => backend.requests().filter((r) => r.path === '/auth/heartbeat');
    const beatsBefore = beats().length;
    await waitUntil(() => beats().length > beatsBefore, 'a heartbeat answered while tracking', 45_000);

    backend.fail({ path: '/*', drop: true });
    stopped = descendants(app.pid());
    for (const pid of stopped) process.kill(pid, 'SIGSTOP');
    await sleep(130_000);
    for (const pid of stopped) process.kill(pid, 'SIGCONT');
    stopped = [];
    await sleep(20_000);
    backend.clearFailures();
    const back = Date.now();
    // The next beat after the network's return is answered (none comes once signed out).
    const signedOut = async () => (await app.execute(`return ${pageText('System Authentication')}`)) === true;
    await waitUntil(async () => beats().some((r) => r.time > back) || (await signedOut()),
      'a heartbeat after the network came back', 45_000);
    assert.equal(await signedOut(), false, 'not signed out');
    await sleep(2_000);

    const shown = await app.execute(`return document.body.innerText`);
    assert.ok(!shown.includes('System Authentication'), 'not signed out');
    assert.ok(shown.includes('Stop Tracking') && shown.includes('Tracking Active'), 'still tracking');
    assert.equal(backend.requests().filter((r) => r.path === '/tracking/stop').length, 0, 'the session was not closed');
    assert.ok(await app.execute(`return ${pageText('Welcome back, ')}`));
  } finally {
    for (const pid of stopped) process.kill(pid, 'SIGCONT');
    await app.close();
    await backend.close();
  }
});
