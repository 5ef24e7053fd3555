// Screenshot registrations through a backend outage in the real program: shots taken while the
// backend answers 500 are registered once it answers again, a registration the backend held past
// the host's 30-second stall limit (and then stored) is not stored a second time, and what a
// killed program left unregistered goes out at the next start under its own session, before that
// session is closed. The scheduler's long waits are shortened by the test tree's sleep shim, so
// a shot comes every few seconds while tracking.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { launchApp } from './lib/app.mjs';
import { waitUntil } from './lib/browser.mjs';
import { needs } from './lib/tool-needs.mjs';
import { screenshotRoadEnv, startMediaHost } from './lib/media-host.mjs';
import { signInEmployee, startTrackingInApp, stopTrackingInApp } from './lib/employee-app.mjs';
import { startBackend } from '../fakes/backend.mjs';

const SECRET = 'RunSecret0123456789abcdefgh';
const EMAIL = 'employee@veraro.test';

describe('screenshot registrations through an outage', needs(process.env.VZ_APP_BINARY, 'VZ_APP_BINARY (the program under test)'), () => {
  let backend;
  let media;
  let app;
  let env;
  let keptFile;
  before(async () => {
    const work = mkdtempSync(join(tmpdir(), 'vz-shot-outage-'));
    backend = await startBackend({ port: 8000 });
    media = await startMediaHost({ secret: SECRET, certDir: work });
    env = { ...screenshotRoadEnv({ media, secret: SECRET, work }), XDG_DATA_HOME: join(work, 'data') };
    keptFile = join(work, 'data', 'com.rorivovare.verarozuzova', 'kept-records', `${createHash('sha256').update(EMAIL).digest('hex')}.json`);
    app = await launchApp({ env });
    await signInEmployee(app);
    await startTrackingInApp(app);
    await waitUntil(() => stored().length > 0, 'the first registration', 90_000);
  });
  after(async () => {
    await app?.close();
    await media?.stop();
    await backend?.close();
  });

  const stored = () => backend.state.tracking.screenshots;
  const storedTimes = (url) => stored().filter((s) => s.image_path === url).length;
  // Registrations the program sent from `since` on (answered or not), in order.
  const sent = (since, until = Infinity) =>
    backend
      .requests()
      .filter((r) => r.method === 'POST' && r.path === '/tracking/screenshot' && r.time >= since && r.time < until);
  // Whether the user's kept-records file on disk names `url` (the program's record not yet
  // taken by the backend).
  const keptOnDisk = (url) => {
    try {
      return readFileSync(keptFile, 'utf8').includes(JSON.stringify(url));
    } catch {
      return false;
    }
  };
  // Kept with its last attempt answered (a refusal): the next start sends it at once, where one
  // whose attempt was cut off by the kill is read back a minute after that attempt first.
  const keptAnswered = (url) => {
    try {
      const entries = JSON.parse(readFileSync(keptFile, 'utf8'));
      const list = Array.isArray(entries) ? entries : (entries.entries ?? []);
      return list.some((e) => e.record?.image_path === url && e.record?.tried === null);
    } catch {
      return false;
    }
  };
  const everyImageOnce = () => {
    const paths = stored().map((s) => s.image_path);
    assert.equal(paths.length, new Set(paths).size, `an image registered twice: ${paths.join(' ')}`);
  };

  it('registers each shot taken while the backend answers 500 for 40 s, once, within a minute of its return', async () => {
    const from = Date.now();
    backend.fail({ status: 500 });
    await sleep(40_000);
    backend.clearFailures();
    const back = Date.now();
    const during = [...new Set(sent(from, back).map((r) => r.body.image_path))];
    assert.ok(during.length > 0, 'no shot was taken during the outage');
    await waitUntil(() => during.every((url) => storedTimes(url) > 0), 'the outage shots registered', 60_000);
    assert.deepEqual(during.map(storedTimes), during.map(() => 1));
    everyImageOnce();
  });

  it('stores a registration that the backend held for 45 s once, through a network blip', async (t) => {
    const from = Date.now();
    backend.fail({ method: 'POST', path: '/tracking/screenshot', delayMs: 45_000, times: 1 });
    await waitUntil(() => sent(from).length > 0, 'a held registration', 60_000);
    const [held] = sent(from);
    const url = held.body.image_path;
    // The host gives up on the transfer after 30 s without a byte (about 33 s after it began);
    // then, before the backend stores the held one, the web view loses and finds its network,
    // which sends what waits.
    await sleep(Math.max(0, held.time + 38_000 - Date.now()));
    await app.execute(`window.dispatchEvent(new Event('offline')); window.dispatchEvent(new Event('online'));`);
    // The backend stores the held one 45 s after it came.
    await sleep(Math.max(0, held.time + 46_000 - Date.now()));
    assert.ok(storedTimes(url) > 0, 'the held registration was not stored');
    // Settled: nothing the program keeps still waits to be sent.
    await waitUntil(() => !keptOnDisk(url), 'the held registration no longer kept', 180_000);
    const attempts = sent(from).filter((r) => r.body.image_path === url).map((r) => `${Math.round((r.time - held.time) / 1000)} s`);
    t.diagnostic(`the held image was sent at ${attempts.join(', ')} and is stored ${storedTimes(url)} time(s)`);
    assert.equal(storedTimes(url), 1);
    everyImageOnce();
  });

  it('sends what a killed program left unregistered at the next start, before closing that session', async () => {
    const from = Date.now();
    backend.fail({ method: 'POST', path: '/tracking/screenshot', status: 500 });
    await waitUntil(() => sent(from).length > 0, 'a refused registration', 60_000);
    const url = sent(from)[0].body.image_path;
    const sessionId = sent(from)[0].body.session_id;
    // Kept on disk before the kill, its refusal with it: the host's file is replaced whole with
    // each change.
    await waitUntil(() => keptAnswered(url), 'the refused registration kept on disk', 10_000);
    process.kill(app.pid(), 'SIGKILL');
    await app.close();
    backend.clearFailures();
    assert.equal(storedTimes(url), 0);

    const restart = Date.now();
    app = await launchApp({ env });
    await signInEmployee(app);
    // The kill may come while a retry of the refused registration is out: a registration whose
    // last try had no answer waits the minute a hung backend may take to store it, and is read back
    // from the session's history before it goes again.
    await waitUntil(() => storedTimes(url) === 1, 'the kept registration sent', 150_000);
    const record = stored().find((s) => s.image_path === url);
    assert.equal(record.session_id, sessionId);
    const stop = backend.requests().find((r) => r.path === '/tracking/stop' && r.time >= restart);
    const registration = sent(restart).find((r) => r.body.image_path === url);
    assert.ok(stop && registration.time < stop.time, 'the session was closed before its shot was registered');
    assert.equal(backend.state.tracking.sessions.find((s) => s.id === sessionId).is_active, false);
    everyImageOnce();
    await startTrackingInApp(app);
    await stopTrackingInApp(app);
  });
});
