// The Leave Management tab with a large organisation: the HR console in Chromium against the fake
// backend with 500 employees and 5,000 extra leave rows. Times, inside the page, from the click
// on the tab to the requests table drawn (its loads included: GET /employees and
// GET /leave/requests), and from a keystroke in the requests search to the filtered table.
//   node tests/bench/hr_leaves.mjs [runs] [employees] [leave rows]
import { loadavg } from 'node:os';
import { acceptedTerms, createHost, launchBrowser, openUi } from '../e2e/lib/browser.mjs';
import { startBackend } from '../fakes/backend.mjs';

const runs = Number(process.argv[2] ?? 10);
const employees = Number(process.argv[3] ?? 500);
const leaveRows = Number(process.argv[4] ?? 5000);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const line = (name, values) => console.log(`${name.padEnd(34)} median ${median(values).toFixed(1)} ms, worst ${Math.max(...values).toFixed(1)} ms`);

// In the page: click a tab, then wait (frame by frame) until the selector is present; the
// time to that frame.
function clickTab([label, selector]) {
  return new Promise((done) => {
    const tab = [...document.querySelectorAll('[role="tab"]')].find((t) => t.textContent.trim() === label);
    const start = performance.now();
    tab.click();
    const check = () => (document.querySelector(selector) ? done(performance.now() - start) : requestAnimationFrame(check));
    requestAnimationFrame(check);
  });
}

// In the page: the requests search set to `text` as one keystroke would; the time to the frame
// after the table changed.
function keystroke(text) {
  return new Promise((done) => {
    const section = document.querySelector('section[aria-label="Leave Requests"]');
    const input = section.querySelector('input[type="search"]');
    let start = 0;
    const observer = new MutationObserver(() => {
      observer.disconnect();
      requestAnimationFrame(() => done(performance.now() - start));
    });
    observer.observe(section, { subtree: true, childList: true, characterData: true });
    const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    start = performance.now();
    setValue.call(input, text);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

const backend = await startBackend({ port: 0, employees, leaveRows });
const browser = await launchBrowser();
try {
  // The fake works out the organisation's history on its first reads; do them before timing.
  const token = backend.state.issueToken('hr@veraro.test');
  const rows = await (await fetch(`${backend.url}/leave/requests`, { headers: { authorization: `Bearer ${token}` } })).json();
  await fetch(`${backend.url}/employees`, { headers: { authorization: `Bearer ${token}` } });
  const host = createHost();
  host.authSession = { token, role: 'hr' };
  const ui = await openUi(browser, backend.url, { host, storage: { ...acceptedTerms, veraroZuzovaRememberLogin: 'true', userRole: 'hr', userEmail: 'hr@veraro.test' } });
  const { page } = ui;
  await page.getByRole('tab', { name: 'Overview', exact: true }).waitFor();
  console.log(`${backend.state.org.employees.length} employees, ${rows.length} leave rows; ${runs} runs after a first one; load average ${loadavg()[0].toFixed(1)}`);
  const clicks = [];
  const keys = [];
  for (let run = 0; run <= runs; run += 1) {
    await page.evaluate(clickTab, ['Support Tickets', 'section[aria-label="Support Tickets"]']);
    const ms = await page.evaluate(clickTab, ['Leave Management', 'table[aria-label="Leave requests"] tbody tr']);
    if (run > 0) clicks.push(ms);
    // One keystroke at a time: "n", "ni", "nim", then back to an empty search.
    for (const text of ['n', 'ni', 'nim', '']) {
      const key = await page.evaluate(keystroke, text);
      if (run > 0) keys.push(key);
    }
  }
  line('tab click to table drawn', clicks);
  line('search keystroke to filtered table', keys);
  await ui.close();
} finally {
  await browser.close();
  await backend.close();
}
