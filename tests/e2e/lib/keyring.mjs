// A session bus and an unlocked gnome-keyring of one test alone, so that stopping the keyring
// (SIGSTOP, a keyring that does not answer) touches no other test.
import { execFileSync, spawn } from 'node:child_process';
import { setTimeout as sleep } from 'node:timers/promises';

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

// Starts the bus and the keyring with `base` as their environment. `env` is `base` with the
// bus's address, for the program; `keyring` the daemon's process; `stop()` ends both.
export async function startTestKeyring(base) {
  const bus = await startBus(base);
  const env = { ...base, DBUS_SESSION_BUS_ADDRESS: bus.address };
  const keyring = spawn('gnome-keyring-daemon', ['--foreground', '--unlock', '--components=secrets'], {
    env, stdio: ['pipe', 'ignore', 'ignore'],
  });
  keyring.stdin.end('vz-test-keyring');
  for (let i = 0; i < 200 && !secretsOwned(env); i += 1) await sleep(50);
  return {
    env,
    keyring,
    answers: () => secretsOwned(env),
    stop() {
      keyring.kill('SIGCONT');
      keyring.kill('SIGKILL');
      bus.daemon.kill('SIGKILL');
    },
  };
}
