// Every tab of the HR console in the real program under Xvfb, driven through WebKitWebDriver: an
// HR user signs in and opens each tab once; each draws its own content, and the page reports no
// error meanwhile (the fake backend answers every route, so a failed load is a fault too). Then no
// tab scrolls sideways at the window's size, and axe-core finds no WCAG A or AA violation on any
// tab, in dark and in light mode.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { updateFlowEnded, updaterLog } from './lib/app.mjs';
import { waitUntil } from './lib/browser.mjs';
import { pageText } from './lib/employee-app.mjs';
import { consoleErrors, headingText, openHrTab, signInHr, startHrProgram, textShown, watchConsoleErrors } from './lib/hr-app.mjs';
import { sidewaysScript } from './lib/sideways.mjs';
import { axeInProgram } from './lib/axe-walk.mjs';

const region = (label) => `document.querySelector(${JSON.stringify(`[aria-label="${label}"]:not([role="tab"])`)})`;

// The biometric module draws its own strip of views.
const biometricShown = `[...document.querySelectorAll('[role="tab"]')].some((t) => t.textContent.trim() === 'Daily Summary')`;

// Each tab, in the strip's order, and what shows that it has drawn.
const tabs = [
  ['Overview', headingText('Team Productivity Overview')],
  ['Employees', headingText('Employee Directory')],
  ['Workforce Intelligence', headingText('App Activity')],
  ['Attendance', textShown('Select an Employee')],
  ['Biometric Attendance', biometricShown],
  ['Screenshots', region('Screenshot library')],
  ['Leave Management', region('Leave Management')],
  ['Support Tickets', headingText('Support Tickets')],
  ['Salary & Deductions', headingText('Salary & Deductions')],
  ['Reports', pageText('Configure Progress Report')],
  ['Holiday Calendar', headingText('Calendar Items')],
  ['Settings', headingText('Working Hours Policy')],
];

describe('the HR console\'s tabs in the real program', { skip: !process.env.VZ_APP_BINARY && 'VZ_APP_BINARY is not set' }, () => {
  let run;
  let app;
  before(async () => {
    run = await startHrProgram('vz-hr-tabs-');
    ({ app } = run);
  });
  after(() => run?.close());

  it('draws every tab once without an error in the page', async () => {
    await app.waitFor(pageText('I Accept'), 20_000);
    // The start-up update check finds no update server here and says so in the page's console:
    // the page is watched once it has.
    await waitUntil(() => updateFlowEnded(updaterLog(run.place.env.XDG_DATA_HOME)), 'the start-up update check', 30_000);
    await watchConsoleErrors(app);
    await signInHr(app);
    const strip = await app.execute(`return [...document.querySelectorAll('[aria-label="HR console sections"] [role="tab"]')].map((t) => t.textContent.trim());`);
    assert.deepEqual(strip, tabs.map(([name]) => name));
    // Overview is open first; open another tab before it so that it is drawn by a click too.
    for (const [name, drawn] of [...tabs.slice(1), tabs[0]]) {
      await openHrTab(app, name, drawn);
      assert.deepEqual(await consoleErrors(app), [], `no error in the page after opening ${name}`);
    }
  });

  it('scrolls no tab sideways, in dark and in light mode', async () => {
    const wide = [];
    for (const theme of ['dark', 'light']) {
      if (theme === 'light') await app.execute(`document.querySelector('[aria-label="Switch to light mode"]').click();`);
      for (const [name, drawn] of tabs) {
        await openHrTab(app, name, drawn);
        for (const box of await app.execute(sidewaysScript)) wide.push(`${theme} ${name}: ${box}`);
      }
    }
    assert.deepEqual(wide, []);
  });

  // The browser walk checks every screen in Chromium; this checks the same rules as WebKitGTK
  // draws the tabs, whose own fonts and form controls lay the text out differently.
  it('passes axe-core\'s WCAG A and AA rules on every tab, in dark and in light mode', async () => {
    const found = [];
    for (const theme of ['dark', 'light']) {
      const other = theme === 'dark' ? 'Switch to dark mode' : 'Switch to light mode';
      await app.execute(`document.querySelector('[aria-label="${other}"]')?.click();`);
      for (const [name, drawn] of tabs) {
        await openHrTab(app, name, drawn);
        const { passes, violations } = await axeInProgram(app);
        assert.ok(passes > 0, `axe-core ran on ${name}`);
        for (const violation of violations) found.push(`${theme} ${name}: ${violation}`);
      }
    }
    assert.deepEqual(found, []);
  });
});
