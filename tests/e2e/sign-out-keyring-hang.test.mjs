// A sign-out that holds while the keyring does not answer: an employee signed in with "Remember
// me" signs out while another keyring call hangs (its daemon stopped) and closes the window at
// once. The saved session is gone when the process has ended, the process does not wait for the
// keyring, and the next start shows the sign-in screen instead of the session signed out of.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { launchApp } from './lib/app.mjs';
import { clickButton, pageText } from './lib/employee-app.mjs';
import { startTestKeyring } from './lib/keyring.mjs';
import { alive } from './lib/procfs.mjs';
import { needs } from './lib/tool-needs.mjs';
import { windowsByPid } from './lib/x11.mjs';
import { startBackend } from '../fakes/backend.mjs';

const sessionFile = (data) => join(data, 'com.rorivovare.verarozuzova', 'auth_session.json');

// Accepts the terms when they are asked for; then the screen that follows: 'sign-in' or 'console'.
async function screenAfterStart(app) {
  const screen = `(${pageText('I Accept')} && 'terms') || (${pageText('System Authentication')} && 'sign-in')
    || (${pageText('Welcome back, ')} && 'console')`;
  let shown = await app.waitFor(screen, 60_000);
  if (shown === 'terms') {
    await clickButton(app, 'I Accept');
    shown = await app.waitFor(`(${pageText('System Authentication')} && 'sign-in') || (${pageText('Welcome back, ')} && 'console')`, 60_000);
  }
  return shown;
}

describe('a sign-out while the keyring hangs', needs(process.env.VZ_APP_BINARY, 'VZ_APP_BINARY (the program under test)'), () => {
  let backend;
  let testKeyring;
  let env;
  let data;
  const apps = [];
  before(async () => {
    const home = mkdtempSync(join(tmpdir(), 'vz-sign-out-'));
    data = join(home, 'data');
    testKeyring = await startTestKeyring({ ...process.env, HOME: home, XDG_DATA_HOME: data,
      XDG_CACHE_HOME: join(home, 'cache'), XDG_CONFIG_HOME: join(home, 'config'), XDG_RUNTIME_DIR: home });
    assert.ok(testKeyring.answers(), 'the test keyring answers on its bus');
    env = { ...testKeyring.env, TZ: 'Asia/Colombo' };
    backend = await startBackend({ port: 8000 });
  });
  after(async () => {
    testKeyring?.keyring.kill('SIGCONT');
    for (const app of apps) await app.close();
    testKeyring?.stop();
    await backend?.close();
  });

  it('removes the saved session, and the next start signs in afresh', async () => {
    const app = await launchApp({ env });
    apps.push(app);
    assert.equal(await screenAfterStart(app), 'sign-in');
    await app.sendKeys(await app.findElement('input[type="email"]'), 'employee@veraro.test');
    await app.sendKeys(await app.findElement('input[type="password"]'), 'Passw0rd!');
    await app.execute(`const box = [...document.querySelectorAll('input[type="checkbox"]')]
        .find((e) => e.closest('label')?.textContent.includes('Remember me on this device'));
      if (!box.checked) box.click();`);
    await clickButton(app, 'Sign In & Initialize Workspace');
    await app.waitFor(pageText('Welcome back, '), 60_000);
    // The console takes a logout once its start-up check has finished (Start is enabled then).
    await app.waitFor(
      `[...document.querySelectorAll('button')].some((b) => b.textContent === 'Start Tracking' && !b.disabled)`,
      60_000,
    );
    for (let i = 0; i < 100 && !existsSync(sessionFile(data)); i += 1) await sleep(100);
    assert.ok(existsSync(sessionFile(data)), 'the remembered session is saved');

    // Another keyring call hangs in front of the sign-out's.
    process.kill(testKeyring.keyring.pid, 'SIGSTOP');
    await app.execute(`window.__VZ_HOST__.invoke('load_biometric_connector_credential', {});`);
    await sleep(500);
    await app.click(await app.findElement('button[aria-label="Profile menu"]'));
    await clickButton(app, 'Logout');
    await app.waitFor(pageText('System Authentication'), 60_000).catch(async (error) => {
      const shown = await app.execute('return document.body.innerText.slice(0, 400);').catch((e) => `(unreadable: ${e.message})`);
      throw new Error(`${error.message}\nthe page shows: ${shown}`);
    });

    // The window closed as a user closes it, through the window manager.
    const pid = app.pid();
    const [window] = (await windowsByPid('Veraro Zuzova')).get(pid) ?? [];
    assert.ok(window, 'the program\'s window');
    const closedAt = Date.now();
    execFileSync('xdotool', ['windowactivate', '--sync', window, 'key', '--clearmodifiers', 'alt+F4']);
    while (alive(pid) && Date.now() - closedAt < 15_000) await sleep(50);
    assert.ok(!alive(pid), 'the program ended after its window closed');
    // It does not wait out the keyring's D-Bus time-out (25 s).
    assert.ok(Date.now() - closedAt < 10_000, `ended ${Date.now() - closedAt} ms after the close`);
    assert.ok(!existsSync(sessionFile(data)), 'the saved session is gone');

    // The keyring answers again, as it would at the next log-in: nothing is restored.
    process.kill(testKeyring.keyring.pid, 'SIGCONT');
    const next = await launchApp({ env });
    apps.push(next);
    assert.equal(await screenAfterStart(next), 'sign-in');
  });
});
