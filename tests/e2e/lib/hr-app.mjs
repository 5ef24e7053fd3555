// The HR user's road in the real program driven through WebKitWebDriver: a home whose
// Downloads folder is a temporary one, the HR sign-in, the Reports tab and the texts it shows.
import { mkdirSync, mkdtempSync, realpathSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { clickButton, pageText } from './employee-app.mjs';

// A home of its own for the program, whose Downloads folder is `downloads`, in the organisation's
// zone and an English locale.
export function reportHome(prefix) {
  const home = realpathSync(mkdtempSync(join(tmpdir(), prefix)));
  const downloads = join(home, 'Downloads');
  mkdirSync(join(home, '.config'), { recursive: true });
  writeFileSync(join(home, '.config', 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="$HOME/Downloads"\nXDG_DOCUMENTS_DIR="$HOME/Documents"\n`);
  // The web view's default locale follows LANG: en-US writes 185,000 where C writes 185000.
  const env = { HOME: home, XDG_CONFIG_HOME: join(home, '.config'), XDG_DATA_HOME: join(home, 'data'), TZ: 'Asia/Colombo', LANG: 'en_US.UTF-8' };
  return { home, downloads, env };
}

export async function signInHr(app, { email = 'hr@veraro.test', password = 'Passw0rd!' } = {}) {
  await app.waitFor(pageText('I Accept'), 20_000);
  await clickButton(app, 'I Accept');
  await app.waitFor(pageText('System Authentication'), 15_000);
  await clickButton(app, 'HR Management');
  await app.sendKeys(await app.findElement('input[type="email"]'), email);
  await app.sendKeys(await app.findElement('input[type="password"]'), password);
  await clickButton(app, 'Sign In & Initialize Workspace');
  await app.waitFor(`document.querySelector('[role="tab"][aria-selected="true"]')`, 20_000);
}

// Chooses a tab of the HR console by its label and waits until it is the chosen one and `ready`
// (a page-text condition) holds.
export async function openHrTab(app, label, ready) {
  await app.execute(`[...document.querySelectorAll('[role="tab"]')].find((t) => t.textContent.trim() === arguments[0]).click();`, label);
  await app.waitFor(`[...document.querySelectorAll('[role="tab"][aria-selected="true"]')].some((t) => t.textContent.trim() === ${JSON.stringify(label)})`, 20_000);
  if (ready) await app.waitFor(ready, 20_000);
}

export async function openReportsTab(app) {
  await app.execute(`[...document.querySelectorAll('[role="tab"]')].find((t) => t.textContent.trim() === 'Reports').click();`);
  await app.waitFor(pageText('Configure Progress Report'), 20_000);
}

// The text after `prefix` in the page up to the end of its line.
export const shownAfter = (app, prefix) =>
  app.execute(
    `const line = document.body.innerText.split('\\n').find((l) => l.includes(arguments[0]));
     return line ? line.slice(line.indexOf(arguments[0]) + arguments[0].length).trim() : null;`,
    prefix,
  );

