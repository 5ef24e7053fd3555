// The progress report with a large organisation: the real program signed in as HR against the
// fake backend with 500 employees (30 days of history each, answered at once), Reports open.
// For "Today" and "This Month" it times, inside the page, from the press of "Create PDF Report"
// to the notice naming the saved file, and the host's part of it: the save command's round trip
// through the bridge (payload in, PDF built and written, path back). Run on a test display:
//   scripts/with-test-env.sh node tests/bench/hr_reports.mjs <binary> [runs] [employees]
import { rmSync } from 'node:fs';
import { loadavg } from 'node:os';
import { launchApp } from '../e2e/lib/app.mjs';
import { openReportsTab, reportHome, signInHr } from '../e2e/lib/hr-app.mjs';
import { startBackend } from '../fakes/backend.mjs';

const binary = process.argv[2] ?? process.env.VZ_APP_BINARY;
const runs = Number(process.argv[3] ?? 10);
const employees = Number(process.argv[4] ?? 500);

// In the page: the bridge's message channel is wrapped so that each save command's round trip
// is timed where the page sees it.
const watchSaves = `
  const channel = window.webkit.messageHandlers.vz;
  if (!channel.__timed) {
    const post = channel.postMessage.bind(channel);
    window.__vzSaves = [];
    channel.postMessage = (message) => {
      if (!message.startsWith('{"name":"save_')) return post(message);
      const start = performance.now();
      return post(message).then((reply) => {
        window.__vzSaves.push({ ms: performance.now() - start, bytes: message.length });
        return reply;
      });
    };
    channel.__timed = true;
  }`;

// In the page: open the dialog, choose the period, press Create and wait for the notice.
const oneReport = `
  const [period, done] = [arguments[0], arguments[arguments.length - 1]];
  const button = (text) => [...document.querySelectorAll('button')].find((b) => b.textContent.includes(text));
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
  (async () => {
    button('Configure Progress Report').click();
    await frame();
    button(period).click();
    await frame();
    const saves = window.__vzSaves.length;
    const start = performance.now();
    button('Create PDF Report').click();
    await new Promise((resolve) => {
      const check = () => document.body.innerText.includes('PDF report saved to ') || document.body.innerText.includes('Report failed');
      if (check()) return resolve();
      const observer = new MutationObserver(() => { if (check()) { observer.disconnect(); resolve(); } });
      observer.observe(document.body, { subtree: true, childList: true, characterData: true });
    });
    const total = performance.now() - start;
    const failed = document.body.innerText.includes('Report failed');
    done({ total, host: window.__vzSaves[saves]?.ms ?? null, bytes: window.__vzSaves[saves]?.bytes ?? 0, failed });
  })();`;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

const backend = await startBackend({ port: 8000, employees });
const place = reportHome('vz-report-bench-');
const app = await launchApp({ binary, env: place.env, timeoutMs: 120_000 });
try {
  // A loaded machine can take long for the first screen.
  await signInHr(app, { timeoutMs: 120_000 });
  await openReportsTab(app);
  await app.execute(watchSaves);
  console.log(`${backend.state.org.employees.length} employees, ${runs} runs each after a first one; load average ${loadavg()[0].toFixed(1)}`);
  console.log('period        total median / worst (ms)   host median / worst (ms)   payload bytes');
  for (const period of ['Today', 'This Month']) {
    const results = [];
    let first = null;
    for (let run = 0; run <= runs; run += 1) {
      const result = await app.executeAsync(oneReport, period);
      if (result.failed) throw new Error(`the report failed: ${await app.execute('return document.body.innerText')}`);
      if (run > 0) results.push(result);
      else first = result;
    }
    const total = results.map((r) => r.total);
    const host = results.map((r) => r.host);
    console.log(
      `${period.padEnd(12)}  ${median(total).toFixed(0).padStart(8)} / ${Math.max(...total).toFixed(0).padEnd(14)}` +
        `  ${median(host).toFixed(0).padStart(8)} / ${Math.max(...host).toFixed(0).padEnd(14)}  ${results[0].bytes}`,
    );
    // The first run also pays for the CORS preflight of every history address.
    console.log(`${''.padEnd(12)}  first run ${first.total.toFixed(0)} ms, host ${first.host.toFixed(0)} ms`);
  }
} finally {
  await app.close();
  await backend.close();
  rmSync(place.home, { recursive: true, force: true });
}
