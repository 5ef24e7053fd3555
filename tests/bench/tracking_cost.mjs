// The cost of being tracked: the real program signed in as an employee with tracked time running
// (foreground and idle sampling, the activity flush, the console's timers), screenshots off for
// the user so that no shot is taken. Over the measured minutes it reports the average CPU of the
// host and all its descendant processes (the WebKit processes) as a share of one core, and their
// proportional set size (PSS). Run on a test display:
//   scripts/with-test-env.sh node tests/bench/tracking_cost.mjs <binary> [minutes]
import { readFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { launchApp } from '../e2e/lib/app.mjs';
import { descendants } from '../e2e/lib/procfs.mjs';
import { activate, nudgePointer, otherWindow, signInEmployee, startTrackingInApp, stopTrackingInApp, windowIds } from '../e2e/lib/employee-app.mjs';
import { startBackend } from '../fakes/backend.mjs';

const binary = process.argv[2] ?? process.env.VZ_APP_BINARY;
const minutes = Number(process.argv[3] ?? 10);
const ticksPerSecond = 100; // Linux USER_HZ

// CPU ticks (user + system) of one process.
function cpuTicks(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return Number(fields[11]) + Number(fields[12]);
  } catch {
    return 0;
  }
}

function pssKb(pid) {
  try {
    const match = /^Pss:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'));
    return match ? Number(match[1]) : 0;
  } catch {
    return 0;
  }
}

const comm = (pid) => {
  try {
    return readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
  } catch {
    return '?';
  }
};

const backend = await startBackend({ port: 8000 });
backend.state.findUser('employee@veraro.test').screenshots_enabled = false;
const home = mkdtempSync(join(tmpdir(), 'vz-cost-'));
const app = await launchApp({ binary, env: { XDG_DATA_HOME: join(home, 'data'), TZ: 'Asia/Colombo' } });
const other = await otherWindow();
try {
  await signInEmployee(app);
  await startTrackingInApp(app);
  const [appWindow] = await windowIds('Veraro Zuzova');
  await sleep(30_000); // past the start-up work

  const pid = app.pid();
  const start = new Map(descendants(pid).map((p) => [p, cpuTicks(p)]));
  const startedAt = Date.now();
  let peakPss = 0;
  let lastPss = new Map();
  // The user is at work: the foreground moves between the program and another window twice a
  // minute, and the pointer moves now and then, so the idle time stays short.
  for (let second = 0; second < minutes * 60; second += 15) {
    await activate(second % 30 === 0 ? other.id : appWindow);
    await nudgePointer();
    await sleep(15_000);
    if (second % 60 === 45) {
      lastPss = new Map(descendants(pid).map((p) => [p, pssKb(p)]));
      peakPss = Math.max(peakPss, [...lastPss.values()].reduce((a, b) => a + b, 0));
    }
  }
  const elapsed = (Date.now() - startedAt) / 1000;
  let ticks = 0;
  const rows = [];
  for (const p of descendants(pid)) {
    const used = cpuTicks(p) - (start.get(p) ?? 0);
    ticks += used;
    rows.push(`${String(p).padStart(7)} ${comm(p).padEnd(22)} CPU ${((used / ticksPerSecond / elapsed) * 100).toFixed(3)} %  PSS ${((lastPss.get(p) ?? pssKb(p)) / 1024).toFixed(1)} MB`);
  }
  const segments = backend.state.tracking.activities.length;
  await stopTrackingInApp(app);
  console.log(rows.join('\n'));
  console.log(
    `tracked ${(elapsed / 60).toFixed(1)} min: CPU ${((ticks / ticksPerSecond / elapsed) * 100).toFixed(3)} % of one core ` +
      `(all processes); PSS ${([...lastPss.values()].reduce((a, b) => a + b, 0) / 1024).toFixed(1)} MB at the end, ` +
      `peak ${(peakPss / 1024).toFixed(1)} MB; ${segments} activity segments delivered`,
  );
} finally {
  other.close();
  await app.close();
  await backend.close();
}
