// The screenshot road end to end: the real program on the test X display captures the screen,
// uploads it to the fake media host over HTTPS and the page receives "screenshot-captured".
// The schedule's long waits are shortened by a preloaded sleep shim of the test tree.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { buildFastSleep, launchApp } from './lib/app.mjs';
import { startMediaHost } from './lib/media-host.mjs';
import { descendants } from './lib/procfs.mjs';

const SECRET = 'E2eSecret0123456789abcdefgh';
let app;
let host;

before(async () => {
  const work = mkdtempSync(join(tmpdir(), 'vz-screenshot-'));
  const shim = buildFastSleep(work);
  host = await startMediaHost({ secret: SECRET, certDir: work });
  app = await launchApp({
    env: {
      XDG_DATA_HOME: join(work, 'data'),
      CLOUDINARY_API_SECRET: SECRET,
      VZ_DANGEROUS_MEDIA_CA_FILE: host.ca,
      LD_PRELOAD: shim,
    },
  });
  await app.waitFor('window.__VZ_HOST__ && document.readyState === "complete"');
});

after(async () => {
  if (app) {
    await app.invoke('stop_screenshot_loop').catch(() => {});
    await app.close();
  }
  if (host) await host.stop();
});

test('a shot of the real screen reaches the page as screenshot-captured', async (t) => {
  await app.execute(`window.__shots = [];
    window.__VZ_HOST__.listen('screenshot-captured', (e) => {
      window.__shots.push(JSON.stringify(e.payload));
    });`);
  const tracking = await app.invoke('start_tracking');
  if (!tracking.ok && /not available/.test(tracking.error)) {
    t.skip('start_tracking is not part of this build yet');
    return;
  }
  assert.deepEqual(tracking, { ok: true, value: null });
  assert.deepEqual(await app.invoke('start_screenshot_loop', { userName: 'E2E Tester', shotOwner: 'owner-1' }),
    { ok: true, value: null });

  // Kept as the page parsed it, so the key order survives the trip back through the driver.
  const payload = JSON.parse(
    await app.waitFor('window.__shots.length > 0 && window.__shots[0]', 60000));
  assert.deepEqual(Object.keys(payload), ['app', 'clicks', 'cloudinary_url', 'keys', 'path', 'timestamp', 'owner']);
  assert.equal(typeof payload.app, 'string');
  assert.equal(payload.owner, 'owner-1');
  assert.equal(payload.clicks, 0);
  assert.equal(payload.keys, 0);
  assert.equal(payload.path, payload.cloudinary_url);
  assert.match(payload.path,
    new RegExp(`^https://localhost:${host.port}/veraro-dev/image/upload/v\\d+/employee-monitor/` +
      `E2E_Tester/\\d{4}_\\d{2}_\\d{2}/screenshot_${payload.timestamp}\\.jpg$`));
  assert.ok(Math.abs(Date.now() - payload.timestamp) < 120000, 'the capture time is recent');

  // The service got one sound upload of the whole display at 75 %.
  const uploads = await host.uploads();
  const first = uploads[0];
  assert.equal(first.problem, null);
  assert.deepEqual(first.fields, ['file', 'public_id', 'api_key', 'timestamp', 'signature', 'folder']);
  const [width, height] = execFileSync('xdpyinfo').toString()
    .match(/dimensions:\s+(\d+)x(\d+)/).slice(1).map(Number);
  assert.deepEqual(first.jpeg, { baseline: true, width: Math.floor(width * 0.75),
    height: Math.floor(height * 0.75) });

  assert.deepEqual(await app.invoke('stop_screenshot_loop'), { ok: true, value: null });
  assert.deepEqual(await app.invoke('stop_tracking'), { ok: true, value: null });
});

test('the media secret is kept by the program, not in its environment nor its web processes', async () => {
  const pids = descendants(app.pid());
  assert.ok(pids.length >= 2, 'the program and its web processes');
  for (const pid of pids) {
    const environment = readFileSync(`/proc/${pid}/environ`, 'latin1');
    assert.ok(!environment.includes(SECRET), `process ${pid} holds the secret`);
    assert.ok(!environment.includes('CLOUDINARY_API_SECRET='), `process ${pid} names the secret`);
  }
});
