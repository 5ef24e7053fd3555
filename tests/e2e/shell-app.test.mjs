// The sign-in road in the real program under Xvfb against the fake backend: the terms, a
// remembered employee sign-in that survives a restart, and the time-zone gate under a wrong TZ.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from './lib/app.mjs';
import { signInEmployee } from './lib/employee-app.mjs';
import { needs } from './lib/tool-needs.mjs';
import { startBackend } from '../fakes/backend.mjs';

// The program's build points at the fake backend's default address.
const backendPort = 8000;
const pageText = (text) => `document.body && document.body.innerText.includes(${JSON.stringify(text)})`;
const clickButton = (app, text) =>
  app.execute(
    `const b = [...document.querySelectorAll('button')].find((e) => e.textContent.includes(arguments[0]));
     if (!b) throw new Error('no button ' + arguments[0]);
     b.click();`,
    text,
  );

describe('the real program', needs(process.env.VZ_APP_BINARY, 'VZ_APP_BINARY (the program under test)'), () => {
  let backend;
  before(async () => {
    backend = await startBackend({ port: backendPort });
  });
  after(async () => backend?.close());

  const launch = (home, tz = 'Asia/Colombo') =>
    launchApp({ env: { XDG_DATA_HOME: join(home, 'data'), TZ: tz } });

  it('accepts the terms, signs in with remember-me and is still signed in after a restart', async (t) => {
    const home = mkdtempSync(join(tmpdir(), 'vz-shell-'));
    let app = await launch(home);
    try {
      await app.waitFor(pageText('I Accept'), 20_000);
      await clickButton(app, 'I Accept');
      await app.waitFor(pageText('System Authentication'), 15_000);
      await app.sendKeys(await app.findElement('input[type="email"]'), 'employee@veraro.test');
      await app.sendKeys(await app.findElement('input[type="password"]'), 'Passw0rd!');
      await app.click(await app.findElement('label.vz-check'));
      await app.waitFor('document.querySelector(\'input[type="checkbox"]\').checked');
      await clickButton(app, 'Sign In & Initialize Workspace');
      await app.waitFor(pageText('Welcome back, Nimal Perera!'));
      const login = backend.requests().find((r) => r.path === '/auth/login');
      assert.equal(login.headers.origin, undefined, 'the sign-in went through the host, not the web view');

      const store = await app.invoke('load_auth_session');
      if (!store.ok && /not available in this build/.test(store.error)) {
        t.skip('this build has no saved sign-in session store yet');
        return;
      }
      assert.equal(store.ok, true, store.error);
      assert.equal(store.value?.role, 'employee');
      const stored = await app.execute('return JSON.stringify(Object.values(localStorage))');
      assert.ok(!stored.includes(store.value.token), 'the token is not in local storage');

      await app.close();
      const verifiesBefore = backend.requests().filter((r) => r.path === '/auth/verify').length;
      app = await launch(home);
      await app.waitFor(pageText('Welcome back, '), 15_000);
      assert.equal(backend.requests().filter((r) => r.path === '/auth/verify').length, verifiesBefore + 1);
    } finally {
      await app.close();
    }
  });

  it('a wrong time zone shows the time-zone gate', async () => {
    const home = mkdtempSync(join(tmpdir(), 'vz-shell-'));
    const app = await launch(home, 'Europe/London');
    try {
      await app.waitFor(pageText('I Accept'), 20_000);
      await clickButton(app, 'I Accept');
      await app.waitFor(pageText('Timezone Update Required'));
      assert.equal(await app.execute(`return ${pageText('Europe/London')}`), true);
      assert.equal(await app.execute(`return ${pageText('Asia/Colombo')}`), true);
    } finally {
      await app.close();
    }
  });
  it('a remember-me that cannot be saved says so in one line: why, and that the next start asks again', async () => {
    const home = mkdtempSync(join(tmpdir(), 'vz-shell-'));
    // A folder where the saved session would go: the save fails as on a full disk.
    const blocked = join(home, 'data', 'com.rorivovare.verarozuzova', 'auth_session.json');
    mkdirSync(blocked, { recursive: true });
    writeFileSync(join(blocked, 'keep'), '');
    const app = await launch(home);
    try {
      await signInEmployee(app, { remember: true });
      const line = await app.waitFor(`document.querySelector('.vz-remember-notice')?.innerText`, 15_000);
      assert.match(line, /^This sign-in could not be remembered \(Unable to save auth session: .+\); the next start will ask you to sign in again\./);
      assert.equal(line.split('\n').filter((l) => l.trim() && l.trim() !== '×').length, 1, 'one line');
      // The console under it goes on as it was.
      assert.ok(await app.execute(`return document.body.innerText.includes('Start Tracking')`));
    } finally {
      await app.close();
    }
  });
});
