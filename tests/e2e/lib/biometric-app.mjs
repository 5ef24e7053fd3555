// The HR road into the biometric module of the real program: sign in as HR (remembered), open
// the biometric tab and its views by their buttons, and look at the keyring from outside.
import { execFileSync } from 'node:child_process';
import { clickButton, pageText } from './employee-app.mjs';

export const connectorTarget = 'VeraroZuzova/BiometricConnector';

// How many keyring items hold the connector credential (secret-tool, as another program sees it).
export function keyringItems() {
  try {
    const out = execFileSync('secret-tool', ['search', '--all', 'target', connectorTarget], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
    return out.split('\n').filter((line) => line.startsWith('[')).length;
  } catch {
    return 0;
  }
}

export async function signInHr(app, { email = 'hr@veraro.test', password = 'Passw0rd!' } = {}) {
  await app.waitFor(pageText('I Accept'), 20_000);
  await clickButton(app, 'I Accept');
  await app.waitFor(pageText('System Authentication'), 15_000);
  await clickButton(app, 'HR Management');
  await app.sendKeys(await app.findElement('input[type="email"]'), email);
  await app.sendKeys(await app.findElement('input[type="password"]'), password);
  await app.click(await app.findElement('label.vz-check'));
  await clickButton(app, 'Sign In & Initialize Workspace');
  await waitForHrConsole(app);
}

export async function waitForHrConsole(app) {
  await app.waitFor(pageText('HR Management Console'), 20_000);
}

// Opens the biometric tab (no spinner: the module keeps its state) and waits for its header.
export async function openBiometricTab(app) {
  await app.waitFor(`[...document.querySelectorAll('[role="tab"]')].some((t) => t.textContent === 'Biometric Attendance')`, 20_000);
  await app.execute(`[...document.querySelectorAll('[role="tab"]')].find((t) => t.textContent === 'Biometric Attendance').click();`);
  await app.waitFor(pageText('ZKBioTime fingerprint records are isolated'), 20_000);
}

export const clickView = (app, name) =>
  app.execute(`[...document.querySelectorAll('.bio-tab')].find((t) => t.textContent === arguments[0]).click();`, name);

// On the module's tab: unlocks it with the HR password and trusts this computer, so that the
// module connects again by itself each time the console is built afresh.
export async function trustThisComputer(app, password = 'Passw0rd!') {
  await clickView(app, 'Connection & Sync');
  await app.sendKeys(await app.findElement('.bio input[autocomplete="current-password"]'), password);
  await clickModuleButton(app, 'Authorize This Computer');
  await app.waitFor(pageText('Trusted automatic connection enabled.'), 60_000);
}

// The enabled button of the module whose text is exactly `text`, clicked once it is enabled.
export async function clickModuleButton(app, text, waitMs = 20_000) {
  const find = `[...document.querySelectorAll('.bio button')].find((b) => b.textContent === ${JSON.stringify(text)} && !b.disabled)`;
  await app.waitFor(`!!${find}`, waitMs);
  await app.execute(`${find}.click();`);
}
