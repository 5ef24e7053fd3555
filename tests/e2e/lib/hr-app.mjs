// The HR user's road in the real program driven through WebKitWebDriver: a home whose
// Downloads folder is a temporary one, the HR sign-in, the Reports tab and the texts it shows.
import { mkdirSync, mkdtempSync, realpathSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from './app.mjs';
import { clickButton, pageText } from './employee-app.mjs';
import { startBackend } from '../../fakes/backend.mjs';

// A home of its own for the program, whose Downloads folder is `downloads`, in the organisation's
// zone and an English locale. Without `userDirs` no user-dirs.dirs names the folder, as on a new
// account.
export function reportHome(prefix, { userDirs = true } = {}) {
  const home = realpathSync(mkdtempSync(join(tmpdir(), prefix)));
  const downloads = join(home, 'Downloads');
  mkdirSync(join(home, '.config'), { recursive: true });
  if (userDirs) {
    writeFileSync(join(home, '.config', 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="$HOME/Downloads"\nXDG_DOCUMENTS_DIR="$HOME/Documents"\n`);
  }
  // The web view's default locale follows LANG: en-US writes 185,000 where C writes 185000.
  const env = { HOME: home, XDG_CONFIG_HOME: join(home, '.config'), XDG_DATA_HOME: join(home, 'data'), TZ: 'Asia/Colombo', LANG: 'en_US.UTF-8' };
  return { home, downloads, env };
}

// The fake backend on its fixed port and the program in a home of its own; `close` ends both.
export async function startHrProgram(prefix, homeOptions) {
  const run = { backend: await startBackend({ port: 8000 }), place: reportHome(prefix, homeOptions) };
  run.close = async () => {
    await run.app?.close();
    await run.backend.close();
    rmSync(run.place.home, { recursive: true, force: true });
  };
  try {
    run.app = await launchApp({ env: run.place.env });
  } catch (error) {
    await run.close();
    throw error;
  }
  return run;
}

// Accepts the terms and signs in as HR; each screen is waited for at most `timeoutMs` (a loaded
// machine may take long for the first).
export async function signInHr(app, { email = 'hr@veraro.test', password = 'Passw0rd!', timeoutMs = 20_000 } = {}) {
  await app.waitFor(pageText('I Accept'), timeoutMs);
  await clickButton(app, 'I Accept');
  await app.waitFor(pageText('System Authentication'), timeoutMs);
  await clickButton(app, 'HR Management');
  await app.sendKeys(await app.findElement('input[type="email"]'), email);
  await app.sendKeys(await app.findElement('input[type="password"]'), password);
  await clickButton(app, 'Sign In & Initialize Workspace');
  await app.waitFor(`document.querySelector('[role="tab"][aria-selected="true"]')`, timeoutMs);
}

// Chooses the tab `name` and waits until it is selected, its loads have ended and `drawn` (a
// JavaScript expression) holds.
export async function openHrTab(app, name, drawn) {
  await app.execute(
    `const tab = [...document.querySelectorAll('[aria-label="HR console sections"] [role="tab"]')].find((t) => t.textContent.trim() === arguments[0]);
     if (!tab) throw new Error('no tab ' + arguments[0]);
     tab.click();`,
    name,
  );
  const selected = `[...document.querySelectorAll('[aria-label="HR console sections"] [role="tab"][aria-selected="true"]')].some((t) => t.textContent.trim() === ${JSON.stringify(name)})`;
  try {
    await app.waitFor(`${selected} && !document.querySelector('[role="status"][aria-label="Loading"]') && (${drawn})`, 20_000);
  } catch (error) {
    const shown = await app.execute(`return document.querySelector('main, body').innerText.slice(0, 600);`).catch(() => '');
    throw new Error(`${error.message}\nthe page shows: ${shown}`);
  }
}

// The page holds `text` as written, shown or not.
export const textShown = (text) => `document.body && document.body.textContent.includes(${JSON.stringify(text)})`;

// A heading (h2 or h3) that reads `text` as written (innerText would follow the style's case).
export const headingText = (text) =>
  `[...document.querySelectorAll('h2, h3')].some((h) => h.textContent.trim() === ${JSON.stringify(text)})`;

export const openReportsTab = (app) => openHrTab(app, 'Reports', pageText('Configure Progress Report'));

// Keeps what the page reports as errors from now on: console.error calls, uncaught errors and
// unhandled rejections. The page is one document for the whole run, so a hook installed once
// sees every later tab; `consoleErrors` returns null when the document was replaced.
export const watchConsoleErrors = (app) =>
  app.execute(`if (window.__vzConsoleErrors) return;
    const seen = (window.__vzConsoleErrors = []);
    const show = (value) => {
      if (value instanceof Error) return value.stack || String(value);
      if (typeof value === 'string') return value;
      try { return JSON.stringify(value); } catch { return String(value); }
    };
    const original = console.error;
    console.error = function (...args) {
      seen.push(args.map(show).join(' '));
      return original.apply(this, args);
    };
    window.addEventListener('error', (event) => seen.push('uncaught: ' + show(event.error ?? event.message)));
    window.addEventListener('unhandledrejection', (event) => seen.push('unhandled rejection: ' + show(event.reason)));`);

export const consoleErrors = (app) => app.execute('return window.__vzConsoleErrors ?? null;');

// The table row whose cells include one that reads exactly `text`, as a script expression.
export const rowWith = (text) =>
  `[...document.querySelectorAll('tr')].find((row) => [...row.cells].some((cell) => cell.textContent.trim() === ${JSON.stringify(text)}))`;

// Clicks the button of the row with `text` that reads `label`, after the script has returned: a
// click that opens a dialog of the page must not hold the driver's script call.
export const clickRowButtonLater = (app, text, label) =>
  app.execute(
    `const row = ${rowWith(text)};
     const button = row && [...row.querySelectorAll('button')].find((b) => b.textContent.includes(arguments[0]));
     if (!button) throw new Error('no button ' + arguments[0] + ' in the row ' + ${JSON.stringify(text)});
     setTimeout(() => button.click(), 0);`,
    label,
  );

// The text after `prefix` in the page up to the end of its line.
export const shownAfter = (app, prefix) =>
  app.execute(
    `const line = document.body.innerText.split('\\n').find((l) => l.includes(arguments[0]));
     return line ? line.slice(line.indexOf(arguments[0]) + arguments[0].length).trim() : null;`,
    prefix,
  );

