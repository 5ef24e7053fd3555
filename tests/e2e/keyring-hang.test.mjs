// A keyring that stops answering (its daemon stopped) holds back only the keyring's own calls:
// the window and every other command keep answering while a session load waits on it.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from './lib/app.mjs';
import { startTestKeyring } from './lib/keyring.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
let testKeyring;
let keyring;
let app;

before(async () => {
  const home = mkdtempSync(join(tmpdir(), 'vz-keyring-hang-'));
  testKeyring = await startTestKeyring({ ...process.env, HOME: home, XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'), XDG_RUNTIME_DIR: home });
  keyring = testKeyring.keyring;
  assert.ok(testKeyring.answers(), 'the test keyring answers on its bus');
  app = await launchApp({ env: testKeyring.env });
  await app.waitFor('window.__VZ_HOST__ && document.readyState === "complete"');
  // The page's start-up clears a session that was not remembered; wait until it has (its loading
  // screen gives way), so that the clear cannot remove the session this test saves.
  await app.waitFor(`(() => {
    const text = document.body ? document.body.innerText.trim() : '';
    return text.length > 0 && !text.includes('Loading secure workspace...');
  })()`, 20000);
});

after(async () => {
  if (keyring) keyring.kill('SIGCONT');
  if (app) await app.close();
  testKeyring?.stop();
});

test('a hung keyring holds back neither the window nor other commands', async () => {
  assert.deepEqual(await app.invoke('save_auth_session', { token: 't-1', role: 'employee' }),
    { ok: true, value: null });
  process.kill(keyring.pid, 'SIGSTOP');
  await app.execute(`window.__load = 'waiting';
    window.__VZ_HOST__.invoke('load_auth_session', {}).then(
      (value) => { window.__load = JSON.stringify(value); },
      (error) => { window.__load = 'error: ' + error; });`);
  // While the load waits on the keyring, a command answers and the page runs.
  assert.deepEqual(await app.invoke('stop_tracking'), { ok: true, value: null });
  assert.equal(await app.execute('return document.readyState + "|" + window.__load'),
    'complete|waiting');

  // The keyring answers again: the waiting load finishes with the saved session.
  process.kill(keyring.pid, 'SIGCONT');
  const loaded = await app.waitFor('window.__load !== "waiting" && window.__load', 30000);
  assert.equal(loaded, JSON.stringify({ token: 't-1', role: 'employee' }));
});

// While the keyring does not answer, calls queued behind one another do not each wait out the
// D-Bus time-out (25 s): the first gets the time-out, the two that waited behind it fail at once
// with the same cause, so the three end together. Once the keyring answers again a save and a
// load work at once.
test('calls queued behind a hung keyring call end with it', async () => {
  process.kill(keyring.pid, 'SIGSTOP');
  const started = Date.now();
  await app.execute(`window.__calls = [];
    const note = (name) => (outcome) => window.__calls.push({ name, outcome, at: Date.now() });
    const call = (name, args) => window.__VZ_HOST__.invoke(name, args).then(
      (value) => note(name)('ok: ' + JSON.stringify(value)), (error) => note(name)('error: ' + error));
    call('load_biometric_connector_credential', {});
    call('save_biometric_connector_credential', { credential: '{"installation_id":"i","connector_secret":"s"}' });
    call('load_auth_session', {});`);
  await sleep(2000);
  // The window and the other commands stay free meanwhile.
  assert.deepEqual(await app.invoke('stop_tracking'), { ok: true, value: null });
  assert.equal(await app.execute('return document.readyState + "|" + JSON.stringify(window.__calls)'), 'complete|[]');

  const calls = JSON.parse(await app.waitFor('window.__calls.length === 3 && JSON.stringify(window.__calls)', 60000));
  const elapsed = Math.max(...calls.map((c) => c.at)) - started;
  const ends = calls.map((c) => c.at);
  // One time-out of about 25 s in all (queued one behind another they took 25, 50 and 75 s).
  assert.ok(elapsed < 40000, `the three calls ended ${elapsed} ms after they were made`);
  assert.ok(Math.max(...ends) - Math.min(...ends) < 5000, 'they ended together');
  const [load, save] = ['load_biometric_connector_credential', 'save_biometric_connector_credential']
    .map((name) => calls.find((c) => c.name === name).outcome);
  const readPrefix = 'error: Unable to read the trusted connector from the system keyring: ';
  assert.ok(load.startsWith(readPrefix), load);
  assert.ok(save.startsWith('error: Unable to save the trusted connector in the system keyring: '), save);
  // The cause of the call that waited out the time-out, in every answer.
  const cause = load.slice(readPrefix.length);
  assert.ok(cause.length > 0 && calls.every((c) => c.outcome.startsWith('error: ') && c.outcome.endsWith(cause)),
    JSON.stringify(calls));

  process.kill(keyring.pid, 'SIGCONT');
  const credential = '{"installation_id":"i-2","connector_secret":"s-2"}';
  const resumed = Date.now();
  assert.deepEqual(await app.invoke('save_biometric_connector_credential', { credential }), { ok: true, value: null });
  assert.deepEqual(await app.invoke('load_biometric_connector_credential'), { ok: true, value: credential });
  assert.ok(Date.now() - resumed < 10000, 'the keyring is used again at once');
  assert.deepEqual(await app.invoke('clear_biometric_connector_credential'), { ok: true, value: null });
});

// A call queued behind a hung one whose page has gone (the page reloaded) is dropped when its
// turn comes: the save it asked for never reaches the keyring.
test('a queued call of a page that has gone is dropped', async () => {
  assert.deepEqual(await app.invoke('clear_biometric_connector_credential'), { ok: true, value: null });
  process.kill(keyring.pid, 'SIGSTOP');
  await app.execute(`window.__VZ_HOST__.invoke('load_biometric_connector_credential', {});
    window.__VZ_HOST__.invoke('save_biometric_connector_credential', { credential: 'from-the-page-before' });`);
  await sleep(500);
  await app.execute('location.reload()');
  await app.waitFor('window.__VZ_HOST__ && document.readyState === "complete"', 20000);
  process.kill(keyring.pid, 'SIGCONT');
  // Once the new page's load is answered, the old page's save has had its turn.
  assert.deepEqual(await app.invoke('load_biometric_connector_credential'), { ok: true, value: null });
});
