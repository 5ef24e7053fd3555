// The installed program and the media host's secret: a program installed by `cmake --install`
// and started without CLOUDINARY_API_SECRET in its environment (as from the application menu)
// takes the secret from the user's secret file and uploads a shot the fake media host accepts as
// signed with it; a secret file that others can read is refused, named on standard error without
// its content, and no shot goes out.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { chmodSync, mkdirSync, mkdtempSync, realpathSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { appBinary, buildFastSleep, launchApp } from './lib/app.mjs';
import { startMediaHost } from './lib/media-host.mjs';
import { needs } from './lib/tool-needs.mjs';

const SECRET = 'FileSecret0123456789abcdefg';
const IDENTIFIER = 'com.rorivovare.verarozuzova';

describe('the installed program reads the media secret from its file', needs(appBinary(), 'VZ_APP_BINARY (the program under test)'), () => {
  let root;
  let executable;
  let shim;
  let host;
  before(async () => {
    root = realpathSync(mkdtempSync(join(tmpdir(), 'vz-install-secret-')));
    execFileSync('cmake', ['--install', dirname(appBinary()), '--prefix', join(root, 'prefix')], { stdio: 'ignore' });
    executable = join(root, 'prefix', 'bin', 'veraro-zuzova');
    shim = buildFastSleep(root);
    host = await startMediaHost({ secret: SECRET, certDir: root });
  });
  after(async () => {
    await host?.stop();
    if (root) rmSync(root, { recursive: true, force: true });
  });

  // The installed program with a secret file of `mode` in a configuration folder of its own, and
  // no secret in its environment.
  async function launchInstalled(name, mode) {
    const config = join(root, name, 'config');
    mkdirSync(join(config, IDENTIFIER), { recursive: true, mode: 0o700 });
    const file = join(config, IDENTIFIER, 'cloudinary-api-secret');
    writeFileSync(file, `${SECRET}\n`);
    chmodSync(file, mode);
    const app = await launchApp({
      binary: executable,
      env: {
        XDG_CONFIG_HOME: config,
        XDG_DATA_HOME: join(root, name, 'data'),
        XDG_CACHE_HOME: join(root, name, 'cache'),
        CLOUDINARY_API_SECRET: undefined,
        VZ_DANGEROUS_MEDIA_CA_FILE: host.ca,
        LD_PRELOAD: shim,
      },
    });
    await app.waitFor('window.__VZ_HOST__ && document.readyState === "complete"', 20_000);
    return { app, file };
  }

  const startShots = async (app) => {
    assert.deepEqual(await app.invoke('start_tracking'), { ok: true, value: null });
    assert.deepEqual(await app.invoke('start_screenshot_loop', { userName: 'Installed User' }), { ok: true, value: null });
  };
  const stopShots = async (app) => {
    await app.invoke('stop_screenshot_loop').catch(() => {});
    await app.invoke('stop_tracking').catch(() => {});
  };

  it('uploads a shot signed with the file\'s secret', async () => {
    const { app } = await launchInstalled('owner-only', 0o600);
    try {
      await app.execute(`window.__shots = [];
        window.__VZ_HOST__.listen('screenshot-captured', (e) => window.__shots.push(e.payload));`);
      await startShots(app);
      await app.waitFor('window.__shots.length > 0', 60_000);
      const uploads = (await host.uploads()).filter((u) => u.fields.includes('folder'));
      assert.ok(uploads.length > 0, 'the media host got the shot');
      // The fake checks the signature with the secret it was given: the file's.
      assert.equal(uploads[0].problem, null);
      assert.doesNotMatch(app.output(), /secret .* is not used/);
    } finally {
      await stopShots(app);
      await app.close();
    }
  });

  it('refuses a secret file that others can read, and names it', async () => {
    const before = (await host.uploads()).length;
    const { app, file } = await launchInstalled('readable', 0o644);
    try {
      const output = app.output();
      assert.ok(output.includes(`The media host's API secret in ${file} is not used: its mode 0644`), output);
      assert.ok(!output.includes(SECRET), 'the secret is not printed');
      await startShots(app);
      // The first shot of the schedule (its wait shortened) fails for want of the secret.
      const deadline = Date.now() + 60_000;
      while (!/secret is not set/.test(app.output()) && Date.now() < deadline) await sleep(200);
      assert.match(app.output(), /Upload error: the media-hosting API secret is not set/);
      assert.equal((await host.uploads()).length, before, 'nothing reached the media host');
      assert.ok(!app.output().includes(SECRET), 'the secret is not printed');
    } finally {
      await stopShots(app);
      await app.close();
    }
  });
});
