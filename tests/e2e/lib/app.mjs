// Drives the real program through WebKitWebDriver: one driver process per launch, so each launch
// gets its own environment (time zone, data folder, settings).
import { execFileSync, spawn } from 'node:child_process';
import { readFileSync, writeSync } from 'node:fs';
import { request as httpRequest } from 'node:http';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { pollPause } from './poll.mjs';
import { alive, childrenOf } from './procfs.mjs';

export const appBinary = () => process.env.VZ_APP_BINARY;

// What each program launched by this file wrote to standard error (the page's console lines
// among it): shown, its last lines, when the file ends with a failure, so that a failure on a
// machine nobody watched can be read afterwards.
const launched = [];
const shownLines = 60;
process.on('exit', (code) => {
  if (code === 0 && !process.exitCode) return;
  launched.forEach(({ at, output }, index) => {
    const lines = output().split('\n').filter((line) => line && !line.startsWith('dbus-daemon'));
    const shown = lines.slice(-shownLines).join('\n');
    writeSync(2, `\n-- the program launched at ${at} (${index + 1} of ${launched.length}), its last ${Math.min(lines.length, shownLines)} lines of standard error:\n${shown}\n`);
  });
});

// Builds the sleep shim (fast-sleep.c) into `dir`; gives its path, for the program's LD_PRELOAD.
export function buildFastSleep(dir) {
  const shim = join(dir, 'fast-sleep.so');
  execFileSync('cc', ['-shared', '-fPIC', '-O2', '-o', shim, fileURLToPath(new URL('./fast-sleep.c', import.meta.url)), '-ldl']);
  return shim;
}

export async function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// One WebDriver call. Through node:http rather than fetch: fetch gives up on a reply whose headers
// take more than 5 minutes, and a script that waits for the program (a burst of requests on a
// busy machine) may take longer; the driver's own script timeout bounds each call.
function request(base, method, path, body) {
  const payload = body === undefined ? undefined : Buffer.from(JSON.stringify(body));
  return new Promise((resolve, reject) => {
    const call = httpRequest(base + path, {
      method,
      headers: payload === undefined ? {} : { 'content-type': 'application/json', 'content-length': payload.length },
    }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('error', reject);
      response.on('end', () => {
        try {
          const text = Buffer.concat(chunks).toString('utf8');
          const parsed = text ? JSON.parse(text) : {};
          if (response.statusCode < 200 || response.statusCode > 299) {
            const detail = parsed.value ? `${parsed.value.error}: ${parsed.value.message}` : text;
            reject(new Error(`WebDriver ${method} ${path} failed (${response.statusCode}): ${detail}`));
          } else {
            resolve(parsed.value);
          }
        } catch (error) {
          reject(error);
        }
      });
    });
    call.on('error', reject);
    call.end(payload);
  });
}

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
// How long a wait for the program's screens and windows lasts before it is called a hang.
export const hangMs = 120_000;

// Starts the program under a fresh driver. `env` is added to this process's environment;
// `wrapper` (a command and its arguments) runs the driver, which it must exec in its own process.
export async function launchApp({ env = {}, binary = appBinary(), timeoutMs = 30000, wrapper = [] } = {}) {
  if (!binary) throw new Error('VZ_APP_BINARY is not set');
  const port = await freePort();
  const command = [...wrapper, 'WebKitWebDriver', `--port=${port}`, '--host=127.0.0.1'];
  const driver = spawn(command[0], command.slice(1), {
    env: { ...process.env, ...env },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let driverLog = '';
  driver.stderr.on('data', (chunk) => { driverLog += chunk; });
  const base = `http://127.0.0.1:${port}`;
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    try {
      await request(base, 'GET', '/status');
      break;
    } catch (error) {
      if (Date.now() > deadline || driver.exitCode !== null) {
        driver.kill('SIGKILL');
        throw new Error(`WebKitWebDriver did not start: ${error.message}\n${driverLog}`);
      }
      await sleep(50);
    }
  }
  let session;
  try {
    session = await request(base, 'POST', '/session', {
      capabilities: {
        alwaysMatch: {
          browserName: 'veraro-zuzova',
          'webkitgtk:browserOptions': { binary, args: [] },
          timeouts: { script: timeoutMs },
        },
      },
    });
  } catch (error) {
    driver.kill('SIGKILL');
    throw error;
  }
  const sessionPath = `/session/${session.sessionId}`;
  const call = (method, path, body) => request(base, method, sessionPath + path, body);
  let closed = false;

  launched.push({ at: new Date().toISOString().slice(11, 23), output: () => driverLog });
  const app = {
    sessionId: session.sessionId,
    execute: (script, ...args) => call('POST', '/execute/sync', { script, args }),
    executeAsync: (script, ...args) => call('POST', '/execute/async', { script, args }),
    // Calls a host command through the page's bridge: {ok: true, value} or {ok: false, error}.
    invoke: (name, args = {}) =>
      call('POST', '/execute/async', {
        script: `const done = arguments[arguments.length - 1];
          window.__VZ_HOST__.invoke(arguments[0], arguments[1]).then(
            (value) => done({ ok: true, value }),
            (error) => done({ ok: false, error, type: typeof error }));`,
        args: [name, args],
      }),
    // Waits until the JavaScript expression `predicate` is truthy in the page. `waitMs` is how long
    // the state should take at most; the wait gives up only once a hang is plain (`hangMs`), since
    // a busy machine may take a minute over a start or a render. A test that claims a time
    // measures it.
    async waitFor(predicate, waitMs = 10000) {
      const until = Date.now() + Math.max(waitMs, hangMs);
      for (let look = 0; ; look += 1) {
        let value = null;
        try {
          value = await call('POST', '/execute/sync', { script: `return (${predicate});`, args: [] });
        } catch {
          value = null; // the page may be between loads
        }
        if (value) return value;
        if (Date.now() > until) throw new Error(`timed out waiting for ${predicate}`);
        await sleep(pollPause(look));
      }
    },
    async findElement(css) {
      const found = await call('POST', '/element', { using: 'css selector', value: css });
      return found[ELEMENT];
    },
    // Moves the driver into the page's frame number `index`, or back to the top with null.
    frame: (index) => call('POST', '/frame', { id: index }),
    click: (element) => call('POST', `/element/${element}/click`, {}),
    sendKeys: (element, text) => call('POST', `/element/${element}/value`, { text }),
    async screenshot() {
      return Buffer.from(await call('GET', '/screenshot'), 'base64');
    },
    windowRect: () => call('GET', '/window/rect'),
    // The page's own dialogs (alert, confirm, prompt): the open one's text, then its answer.
    alertText: () => call('GET', '/alert/text'),
    acceptAlert: () => call('POST', '/alert/accept', {}),
    dismissAlert: () => call('POST', '/alert/dismiss', {}),
    // Waits until the page shows a dialog and returns its text. Sends no script to the page
    // meanwhile: a script would meet the open dialog and the driver would answer it itself.
    async waitForAlert(waitMs = 10000) {
      const until = Date.now() + waitMs;
      for (let look = 0; ; look += 1) {
        try {
          return await call('GET', '/alert/text');
        } catch (error) {
          if (Date.now() > until) throw error;
        }
        await sleep(pollPause(look));
      }
    },
    // What the driver and the program it started wrote to standard error so far.
    output: () => driverLog,
    // The program's process id (the driver's child).
    pid: () => childrenOf(driver.pid)[0],
    async close() {
      if (closed) return;
      closed = true;
      const programs = childrenOf(driver.pid);
      try {
        await request(base, 'DELETE', sessionPath);
      } catch {
        // the program may already be gone
      }
      // Deleting the session closes the window; wait until the program has really ended.
      for (let i = 0; i < 100 && programs.some(alive); i += 1) await sleep(50);
      for (const pid of programs.filter(alive)) process.kill(pid, 'SIGKILL');
      driver.kill('SIGTERM');
      await new Promise((resolve) => {
        if (driver.exitCode !== null) resolve();
        else driver.once('exit', resolve);
      });
    },
  };
  return app;
}

// The lines of the updater log in the data folder `dataHome` (the program's XDG_DATA_HOME), as
// {event, details}.
export function updaterLog(dataHome) {
  let text = '';
  try {
    text = readFileSync(join(dataHome, 'com.rorivovare.verarozuzova', 'logs', 'updater.log'), 'utf8');
  } catch {
    return [];
  }
  return text.split('\n').filter(Boolean).map((line) => {
    const [, event, details] = /^\S+ \[([^\]]*)\] ?(.*)$/.exec(line);
    return details ? { event, details: JSON.parse(details) } : { event };
  });
}

// Whether the start-up update flow of those lines has ended.
export const updateFlowEnded = (lines) =>
  lines.some(({ event }) => ['error', 'no_update_available', 'relaunch_started'].includes(event));
