// The employee's road in the real program driven through WebKitWebDriver: accept the terms,
// sign in, start and stop tracked time by the console's buttons, and read what the page shows.
import { spawn } from 'node:child_process';
import { setTimeout as sleep } from 'node:timers/promises';

export const pageText = (text) =>
  `document.body && document.body.innerText.includes(${JSON.stringify(text)})`;

// Clicks the first button whose text contains `text`.
export const clickButton = (app, text) =>
  app.execute(
    `const b = [...document.querySelectorAll('button')].find((e) => e.textContent.includes(arguments[0]));
     if (!b) throw new Error('no button ' + arguments[0]);
     b.click();`,
    text,
  );

// `hr`: an HR account with the employee's console (assigned_hr), signed in on the HR side.
export async function signInEmployee(app, { email = 'employee@veraro.test', password = 'Passw0rd!', remember = false, hr = false } = {}) {
  // The terms are asked for once per data folder: a later start goes straight to the form.
  await app.waitFor(`${pageText('I Accept')} || ${pageText('System Authentication')}`, 20_000);
  if (await app.execute(`return ${pageText('I Accept')};`)) await clickButton(app, 'I Accept');
  await app.waitFor(pageText('System Authentication'), 15_000);
  if (hr) await clickButton(app, 'HR Management');
  await app.sendKeys(await app.findElement('input[type="email"]'), email);
  await app.sendKeys(await app.findElement('input[type="password"]'), password);
  if (remember) {
    await app.click(await app.findElement('label.vz-check'));
    await app.waitFor('document.querySelector(\'input[type="checkbox"]\').checked');
  }
  await clickButton(app, 'Sign In & Initialize Workspace');
  await consoleReady(app);
}

// The employee console is shown and its stale-session check has finished (Start is enabled).
export async function consoleReady(app) {
  await app.waitFor(pageText('Welcome back, '), 15_000);
  await app.waitFor(
    `[...document.querySelectorAll('button')].some((b) => b.textContent === 'Start Tracking' && !b.disabled)`,
    15_000,
  );
}

export async function startTrackingInApp(app) {
  await clickButton(app, 'Start Tracking');
  await app.waitFor(pageText('Stop Tracking'), 15_000);
}

export async function stopTrackingInApp(app) {
  await clickButton(app, 'Stop Tracking');
  await app.waitFor(
    `[...document.querySelectorAll('button')].some((b) => b.textContent === 'Start Tracking')`,
    15_000,
  );
}

// A small window of another program on the test display, to take the foreground from the app.
export async function otherWindow(title = 'Quarterly figures') {
  const child = spawn('xmessage', ['-title', title, '-geometry', '400x120+60+60', 'Figures for the quarter'], {
    stdio: 'ignore',
  });
  for (let i = 0; i < 100; i += 1) {
    const ids = await windowIds(title);
    if (ids.length) return { id: ids[0], close: () => child.kill('SIGTERM') };
    await sleep(50);
  }
  child.kill('SIGTERM');
  throw new Error(`the window ${title} did not appear`);
}

export async function windowIds(title) {
  return new Promise((resolve) => {
    const search = spawn('xdotool', ['search', '--onlyvisible', '--name', `^${title}$`], { stdio: ['ignore', 'pipe', 'ignore'] });
    let out = '';
    search.stdout.on('data', (chunk) => (out += chunk));
    search.on('exit', () => resolve(out.split('\n').filter(Boolean)));
  });
}

export function activate(id) {
  return new Promise((resolve) => spawn('xdotool', ['windowactivate', '--sync', id], { stdio: 'ignore' }).on('exit', resolve));
}

// Minimises the window through the window manager, as its title bar's button does.
export function minimise(id) {
  return new Promise((resolve) => spawn('xdotool', ['windowminimize', '--sync', id], { stdio: 'ignore' }).on('exit', resolve));
}

// A small pointer movement: user input, which resets the display's idle time.
export function nudgePointer() {
  return new Promise((resolve) => spawn('xdotool', ['mousemove_relative', '--', '1', '1'], { stdio: 'ignore' }).on('exit', resolve));
}

// What the console shows for the session timer and worked today, and whether the page is hidden.
export const readTrackingFigures = (app) =>
  app.execute(`
    const card = (title) => [...document.querySelectorAll('.ec-stat')].find((c) => c.textContent.includes(title));
    const value = (title) => card(title)?.querySelector('.ec-stat-value')?.textContent ?? '';
    return { timer: value('Session Timer'), worked: value('Worked Today'),
             clock: document.querySelector('[aria-label="Clock"]')?.textContent ?? '',
             visibility: document.visibilityState, now: Date.now() };`);

// The session timer's "HH:MM:SS" → seconds.
export const hmsSeconds = (text) => {
  const [h, m, s] = text.split(':').map(Number);
  return h * 3600 + m * 60 + s;
};

// formatDuration's "1h 2m", "3m 4s" or "5s" → seconds (the hour form to the minute).
export const durationSeconds = (text) => {
  let total = 0;
  for (const [, n, unit] of text.matchAll(/(\d+)([hms])/g)) total += Number(n) * { h: 3600, m: 60, s: 1 }[unit];
  return total;
};
