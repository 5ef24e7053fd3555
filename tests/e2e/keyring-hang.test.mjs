// A keyring that stops answering (its daemon stopped) holds back only the keyring's own calls:
// the window and every other command keep answering while a session load waits on it.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from './lib/app.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
let bus;
let keyring;
let app;

// A session bus of this test alone, so that stopping its keyring touches no other test.
async function startBus(env) {
  const daemon = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], {
    env, stdio: ['ignore', 'pipe', 'ignore'],
  });
  let address = '';
  for await (const chunk of daemon.stdout) {
    address += chunk;
    if (address.includes('\n')) break;
  }
  return { daemon, address: address.trim() };
}

function secretsOwned(env) {
  try {
    const out = execFileSync('dbus-send', ['--session', '--print-reply',
      '--dest=org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus.NameHasOwner',
      'string:org.freedesktop.secrets'], { env }).toString();
    return out.includes('boolean true');
  } catch {
    return false;
  }
}

before(async () => {
  const home = mkdtempSync(join(tmpdir(), 'vz-keyring-hang-'));
  const base = { ...process.env, HOME: home, XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'), XDG_RUNTIME_DIR: home };
  bus = await startBus(base);
  const env = { ...base, DBUS_SESSION_BUS_ADDRESS: bus.address };
  keyring = spawn('gnome-keyring-daemon', ['--foreground', '--unlock', '--components=secrets'], {
    env, stdio: ['pipe', 'ignore', 'ignore'],
  });
  keyring.stdin.end('vz-test-keyring');
  for (let i = 0; i < 200 && !secretsOwned(env); i += 1) await sleep(50);
  assert.ok(secretsOwned(env), 'the test keyring answers on its bus');
  app = await launchApp({ env });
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
  if (keyring) keyring.kill('SIGKILL');
  if (bus) bus.daemon.kill('SIGKILL');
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
