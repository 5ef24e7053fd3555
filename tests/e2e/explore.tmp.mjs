import { startBackend } from '../fakes/backend.mjs';
import { launchBrowser } from './lib/browser.mjs';
import { openHrConsole } from './lib/hr-console.mjs';
const backend = await startBackend({ port: 0 });
const browser = await launchBrowser();
const ui = await openHrConsole(browser, backend);
const { page } = ui;
await page.clock.resume();
const tabs = ['Overview','Employees','Workforce Intelligence','Attendance','Biometric Attendance','Screenshots','Leave Management','Support Tickets','Salary & Deductions','Reports','Holiday Calendar','Settings'];
for (const t of tabs) {
  await ui.openTab(t);
  await page.waitForTimeout(1500);
  const names = await page.evaluate(() => [...document.querySelectorAll('button,[role=button],[role=tab],select,input')].filter(e => e.offsetParent !== null).map(e => (e.getAttribute('aria-label') || e.textContent || e.getAttribute('placeholder') || e.tagName).trim().slice(0,40)));
  console.log('==', t, JSON.stringify([...new Set(names)]));
}
await ui.close(); await browser.close(); await backend.close();
