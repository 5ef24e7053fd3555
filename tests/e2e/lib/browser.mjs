// Browser tests of the built UI: Debian's Chromium headless shell through playwright-core, with a
// stand-in for the desktop host's bridge. The headless shell is Chromium's Blink and V8 without
// the browser's own window and interface: about half the processor time of the full browser in
// headless mode for the same tests. Every command call is answered in this process: the HTTP
// plugin's fetch is made against the fake backend, the other commands by handlers a test can
// replace.
import { existsSync } from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { builtUi, placeholderApiBaseUrl } from './ui-build.mjs';
import { serveFolder } from './static-server.mjs';

const chromiumArgs = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
];

// VZ_CHROMIUM names the headless shell where it is not on PATH (Debian's package puts it in
// /usr/bin).
function headlessShell() {
  if (process.env.VZ_CHROMIUM) return process.env.VZ_CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    const file = path.join(dir, 'chromium-headless-shell');
    if (dir && existsSync(file)) return file;
  }
  return '/usr/bin/chromium-headless-shell';
}

export async function launchBrowser() {
  return chromium.launch({ executablePath: headlessShell(), headless: true, args: chromiumArgs });
}

// The page side of the bridge: window.__VZ_HOST__ forwards to the binding __vzInvoke.
function bridgeScript() {
  const listeners = new Map();
  let nextId = 1;
  window.__VZ_HOST__ = {
    invoke: (name, args = {}) =>
      window.__vzInvoke(name, args).then((answer) => (answer.ok ? answer.value : Promise.reject(answer.error))),
    listen: (event, handler) => {
      const id = nextId++;
      if (!listeners.has(event)) listeners.set(event, new Map());
      listeners.get(event).set(id, handler);
      return () => listeners.get(event)?.delete(id);
    },
  };
  window.__vzEmit = (event, payload) => {
    for (const handler of listeners.get(event)?.values() ?? []) handler({ event, payload });
  };
}

function seedStorageScript(items) {
  // Only on the first load of the context: a reload keeps what the page stored.
  if (sessionStorage.getItem('__vzSeeded')) return;
  sessionStorage.setItem('__vzSeeded', '1');
  for (const [key, value] of Object.entries(items)) localStorage.setItem(key, value);
}

// The stand-in's requests under way, by the page's name for each, so that the page can end them
// as it ends the host's.
const inFlight = new Map();

async function httpFetch(args) {
  const headers = new Headers();
  for (const [name, value] of args.headers ?? []) headers.append(name, value);
  const controller = new AbortController();
  if (typeof args.requestId === 'string') inFlight.set(args.requestId, controller);
  try {
    let response;
    try {
      response = await fetch(args.url, {
        method: args.method,
        headers,
        body: args.body ? Buffer.from(args.body, 'base64') : undefined,
        redirect: args.followRedirects === false ? 'manual' : 'follow',
        signal: controller.signal,
      });
    } catch (error) {
      throw `error sending request for url (${args.url}): ${error.cause?.code ?? error.message}`;
    }
    const body = Buffer.from(await response.arrayBuffer()).toString('base64');
    return { status: response.status, statusText: response.statusText, headers: [...response.headers], body };
  } finally {
    if (inFlight.get(args.requestId) === controller) inFlight.delete(args.requestId);
  }
}

function cancelFetch({ requestId }) {
  inFlight.get(requestId)?.abort();
  return null;
}

export const acceptedTerms = { veraro_zuzova_terms_acceptance: JSON.stringify({ version: '2026-07-12', accepted_at: '2026-07-12T00:00:00.000Z' }) };

// A host with the stores other parts of the program provide: the saved session, the updater
// log, device information. `commands` replaces or adds handlers: (args, host) => value, or throw a
// string to reject.
export function createHost(commands = {}) {
  const host = {
    calls: [],
    authSession: null,
    updaterLog: [],
    callNames: () => host.calls.map((c) => c.name),
    callsOf: (name) => host.calls.filter((c) => c.name === name),
  };
  host.handlers = {
    'plugin:http|fetch': httpFetch,
    'plugin:http|cancel': cancelFetch,
    // The stand-in holds no body for the page.
    'plugin:http|cancel_body': () => null,
    'plugin:app|version': () => '0.2.0',
    'plugin:updater|check': () => null,
    get_full_device_info: () => ({
      hardware_id: 'a'.repeat(64),
      os_name: 'Debian GNU/Linux',
      os_version: '12',
      hostname: 'desk-01',
      cpu_brand: 'Test CPU',
      cpu_cores: 4,
      total_ram_mb: 8192,
      mac_address: '02:00:00:00:00:01',
    }),
    save_auth_session: ({ token, role }) => {
      host.authSession = { token, role };
      return null;
    },
    load_auth_session: () => host.authSession,
    clear_auth_session: () => {
      host.authSession = null;
      return null;
    },
    clear_biometric_connector_credential: () => null,
    log_updater_event: ({ event, details }) => {
      host.updaterLog.push({ event, details: details === undefined ? undefined : JSON.parse(details) });
      return null;
    },
    ...commands,
  };
  return host;
}

// Opens the built UI in a fresh browser context, talking to the fake backend at `backendUrl`.
// Options: `host` (createHost()), `storage` (local-storage items seeded once), `timezoneId`,
// `clock` (a time: installs the fake clock, paused there; the test moves it with
// page.clock.runFor).
export async function openUi(
  browser,
  backendUrl,
  { host = createHost(), storage = acceptedTerms, timezoneId = 'Asia/Colombo', clock } = {},
) {
  const dist = builtUi();
  const server = await serveFolder(dist, { replace: { [placeholderApiBaseUrl]: backendUrl } });
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  if (clock !== undefined) {
    await context.clock.install({ time: clock });
    await context.clock.pauseAt(clock);
  }
  await context.exposeBinding('__vzInvoke', async (_source, name, args) => {
    const call = { name, args, time: Date.now(), answered: false };
    host.calls.push(call);
    const handler = host.handlers[name];
    try {
      if (!handler) return { ok: false, error: `${name} is not available in this build` };
      return { ok: true, value: (await handler(args, host)) ?? null };
    } catch (error) {
      return { ok: false, error: typeof error === 'string' ? error : String(error?.message ?? error) };
    } finally {
      call.answered = true;
    }
  });
  await context.addInitScript(bridgeScript);
  await context.addInitScript(seedStorageScript, storage);
  const page = await context.newPage();
  page.setDefaultTimeout(20000);
  // The zone is set through one DevTools session so that a test can change it later.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setTimezoneOverride', { timezoneId });
  const consoleLines = [];
  page.on('console', (message) => consoleLines.push(message.text()));
  await page.goto(`${server.url}/index.html`);
  return {
    page,
    context,
    host,
    consoleLines,
    emit: (event, payload) => page.evaluate(([e, p]) => window.__vzEmit(e, p), [event, payload]),
    // Changes the zone the page's clock and Intl report, as when the user changes the system's.
    setTimeZone: (zone) => cdp.send('Emulation.setTimezoneOverride', { timezoneId: zone }),
    async close() {
      await context.close();
      await server.close();
    },
  };
}

// Polls `predicate` (sync or async) until it holds; fails with `what` after `timeoutMs`.
export async function waitUntil(predicate, what = 'condition', timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    if (await predicate()) return;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// Moves past the sign-in screen's splash and fills in the form; `submit` false leaves it filled.
export async function signIn(page, { email, password = 'Passw0rd!', side, remember, submit = true }) {
  const form = page.getByRole('button', { name: /Sign In & Initialize Workspace/ });
  await advanceUntil(page, () => form.isVisible(), 'the sign-in form');
  if (side === 'hr') await page.getByRole('button', { name: '🛡️ HR Management' }).click();
  if (side === 'employee') await page.getByRole('button', { name: '💼 Employee Hub' }).click();
  await page.getByLabel('Corporate Email').fill(email);
  await page.getByLabel('Access Phrase').fill(password);
  if (remember !== undefined) await page.getByLabel('Remember me on this device').setChecked(remember);
  if (submit) await form.click();
}

// Moves the page's fake clock on in small steps until `predicate` holds (at most `maxMs` of
// page time): for waits that start only after an answer from this process.
export async function advanceUntil(page, predicate, what = 'condition', { stepMs = 250, maxMs = 10_000 } = {}) {
  for (let spent = 0; ; spent += stepMs) {
    if (await predicate()) return;
    if (spent >= maxMs) throw new Error(`${what} did not appear within ${maxMs} ms of page time`);
    await new Promise((resolve) => setTimeout(resolve, 10));
    await page.clock.runFor(stepMs);
  }
}

// The sign-in screen's splash has ended and the form is shown.
export function pastSplash(page) {
  return advanceUntil(page, () => page.getByRole('heading', { name: 'System Authentication' }).isVisible(), 'the sign-in screen');
}

// The logo the page shows, once it is drawn at its own size: its address, the height of its
// picture in pixels and the height it is shown at, in device pixels.
export async function shownLogo(page) {
  const logo = page.getByRole('img', { name: 'Rovedi Logo' }).first();
  const figures = () =>
    logo.evaluate((image) => ({ src: image.src, picture: image.naturalHeight, shown: Math.round(image.getBoundingClientRect().height * devicePixelRatio) }));
  await waitUntil(async () => (await figures()).src.startsWith('blob:'), 'the logo drawn at its size');
  return figures();
}
