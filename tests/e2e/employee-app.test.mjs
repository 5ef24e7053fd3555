// The employee's main road in the real program under Xvfb, driven through WebKitWebDriver: sign
// in, Start Tracking, a foreground window is sampled and its segment reaches the fake backend, a
// real screenshot of the display travels through the fake media host to the feed and is
// registered with the backend, and Stop Tracking closes the backend session and stops the host.
// The scheduler's long waits are shortened by the test tree's preloaded sleep shim.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { buildFastSleep, launchApp } from './lib/app.mjs';
import { needs } from './lib/tool-needs.mjs';
import { startMediaHost } from './lib/media-host.mjs';
import { activate, otherWindow, pageText, signInEmployee, startTrackingInApp, stopTrackingInApp } from './lib/employee-app.mjs';
import { startBackend } from '../fakes/backend.mjs';

const SECRET = 'E2eSecret0123456789abcdefgh';
const waitUntil = async (predicate, what, timeoutMs) => {
  const end = Date.now() + timeoutMs;
  while (!(await predicate())) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
};

describe('the employee road in the real program', needs(process.env.VZ_APP_BINARY, 'VZ_APP_BINARY (the program under test)'), () => {
  let backend;
  let media;
  let app;
  let other;
  before(async () => {
    const work = mkdtempSync(join(tmpdir(), 'vz-employee-'));
    const shim = buildFastSleep(work);
    backend = await startBackend({ port: 8000 });
    media = await startMediaHost({ secret: SECRET, certDir: work });
    app = await launchApp({
      env: {
        XDG_DATA_HOME: join(work, 'data'),
        TZ: 'Asia/Colombo',
        CLOUDINARY_API_SECRET: SECRET,
        VZ_DANGEROUS_MEDIA_CA_FILE: media.ca,
        LD_PRELOAD: shim,
      },
    });
  });
  after(async () => {
    other?.close();
    await app?.close();
    await media?.stop();
    await backend?.close();
  });

  it('tracks, samples, shoots, registers and stops', async () => {
    const requests = (method, path) => backend.requests().filter((r) => r.method === method && r.path === path);
    await signInEmployee(app);
    await startTrackingInApp(app);
    const [start] = requests('POST', '/tracking/start');
    const session = backend.state.tracking.sessions.find((s) => s.is_active);
    assert.ok(session, 'a backend session is open');
    assert.equal(start.headers.authorization?.startsWith('Bearer '), true);

    // The program's own window is in front first; another window takes the foreground.
    other = await otherWindow('Quarterly figures');
    await sleep(6000);
    await activate(other.id);
    await app.waitFor(pageText('Active: '), 15_000);

    // The first shot of the cycle (its wait shortened a hundredfold) reaches the page and the backend.
    await waitUntil(() => backend.state.tracking.screenshots.length > 0, 'the screenshot registration', 60_000);
    const [shot] = backend.state.tracking.screenshots;
    assert.equal(shot.session_id, session.id);
    assert.match(shot.image_path, /^https:\/\/localhost:8443\/veraro-dev\/image\/upload\/v\d+\/employee-monitor\/Nimal_Perera\/\d{4}_\d{2}_\d{2}\/screenshot_\d+\.jpg$/);
    const uploads = await media.uploads();
    assert.equal(uploads[0].problem, null);
    const shown = Number(await app.execute(
      `return document.querySelector('[aria-label="Screenshots Captured"] .ec-stat-value').textContent`));
    assert.ok(shown >= 1, 'the feed counted the shot');

    // The sampled segments reach the backend with the next flush (every 30 s).
    await waitUntil(() => backend.state.tracking.activities.length > 0, 'an activity segment', 45_000);
    const segment = backend.state.tracking.activities[0];
    assert.equal(segment.session_id, session.id);
    assert.ok(segment.duration_seconds >= 2);
    assert.notEqual(segment.app_name, '');

    const uploadedBeforeStop = (await media.uploads()).length;
    await stopTrackingInApp(app);
    await waitUntil(() => !session.is_active, 'the backend session to close', 10_000);
    assert.equal(requests('POST', '/tracking/stop').at(-1).body.session_id, session.id);
    // A shot under way at the stop still completes, its upload included (on a busy machine
    // that takes seconds): wait until the uploads have been still for 5 s.
    let shots = (await media.uploads()).length;
    for (let still = Date.now(), until = Date.now() + 30_000; Date.now() - still < 5000 && Date.now() < until;) {
      await sleep(500);
      const now = (await media.uploads()).length;
      if (now !== shots) [shots, still] = [now, Date.now()];
    }
    // With both host flags cleared no further shot comes, though the shortened waits would
    // have allowed several by now.
    await sleep(8000);
    assert.equal((await media.uploads()).length, shots);
    // Each shot uploaded before the stop is registered once; one that completed after the
    // console let go of its session is shown but not registered.
    const registered = backend.state.tracking.screenshots.map((s) => s.image_path);
    assert.equal(new Set(registered).size, registered.length, 'no shot registered twice');
    assert.ok(registered.length >= uploadedBeforeStop && registered.length <= shots,
      `${registered.length} registered, ${uploadedBeforeStop} uploaded before the stop, ${shots} in all`);
  });
});
