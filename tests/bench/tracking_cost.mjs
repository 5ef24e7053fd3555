// The cost of being tracked: the real program signed in as an employee with tracked time running
// (foreground and idle sampling, the activity flush, the console's timers), screenshots off for
// the user so that no shot is taken. One run measures, side by side:
//   - the first screen (the terms) idle: PSS per process;
//   - the window shown: the foreground moves between the program and another window twice a
//     minute; CPU and PSS per process, and the slope of the PSS over the phase;
//   - the window minimised (iconified through the window manager) and then fully covered by
//     another window: CPU and PSS per process, and what the backend received meanwhile (activity
//     segments, heartbeats), followed by a check that the console's figures are right at once
//     when the window is shown again.
// CPU is the share of one core (user + system ticks over the phase); PSS is the proportional set
// size, which depends on what else maps the same libraries on the machine, so RSS and the
// private part (USS) are printed as well. Run on a test display:
//   scripts/with-test-env.sh node tests/bench/tracking_cost.mjs <binary> [shown-min] [hidden-min]
// (defaults 10 and 3; the minimised and the covered phase take hidden-min each).
import { readFileSync, mkdtempSync } from 'node:fs';
import { spawn } from 'node:child_process';
import { loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { launchApp } from '../e2e/lib/app.mjs';
import { descendants } from '../e2e/lib/procfs.mjs';
import {
  activate,
  nudgePointer,
  otherWindow,
  pageText,
  signInEmployee,
  startTrackingInApp,
  stopTrackingInApp,
  windowIds,
} from '../e2e/lib/employee-app.mjs';
import { startBackend } from '../fakes/backend.mjs';

const binary = process.argv[2] ?? process.env.VZ_APP_BINARY;
const shownMinutes = Number(process.argv[3] ?? 10);
const hiddenMinutes = Number(process.argv[4] ?? 3);
const ticksPerSecond = 100; // Linux USER_HZ
const stepMs = 15_000;

const read = (path) => {
  try {
    return readFileSync(path, 'utf8');
  } catch {
    return '';
  }
};

// CPU ticks (user + system) of one process.
function cpuTicks(pid) {
  const stat = read(`/proc/${pid}/stat`);
  if (!stat) return 0;
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return Number(fields[11]) + Number(fields[12]);
}

// PSS, RSS, the private part and its written part of one process, in kB. The written private
// pages (heap, stacks, caches) are the process's own whatever else runs on the machine, so their
// slope shows growth that PSS and USS, which move as other programs map the same libraries, hide.
function memory(pid) {
  const text = read(`/proc/${pid}/smaps_rollup`);
  const kb = (name) => Number(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm').exec(text)?.[1] ?? 0);
  return {
    pss: kb('Pss'),
    rss: kb('Rss'),
    uss: kb('Private_Clean') + kb('Private_Dirty'),
    dirty: kb('Private_Dirty'),
  };
}

const comm = (pid) => read(`/proc/${pid}/comm`).trim() || '?';
const mb = (kb) => (kb / 1024).toFixed(1);
const sum = (values) => values.reduce((a, b) => a + b, 0);

function snapshot(pid) {
  return new Map(descendants(pid).map((p) => [p, { name: comm(p), ticks: cpuTicks(p), ...memory(p) }]));
}

// Least-squares slope of (minutes, kB) samples, in MB per hour.
function slopeMbPerHour(samples) {
  if (samples.length < 2) return 0;
  const mx = sum(samples.map((s) => s.t)) / samples.length;
  const my = sum(samples.map((s) => s.kb)) / samples.length;
  const num = sum(samples.map((s) => (s.t - mx) * (s.kb - my)));
  const den = sum(samples.map((s) => (s.t - mx) ** 2));
  return den === 0 ? 0 : ((num / den) * 60) / 1024;
}

const xdotool = (...args) =>
  new Promise((resolve) => spawn('xdotool', args, { stdio: 'ignore' }).on('exit', resolve));

const phases = [];

// Runs `body(step)` every 15 s for `minutes` and records CPU and memory per process.
async function phase(label, pid, minutes, body) {
  const load = loadavg()[0];
  const before = snapshot(pid);
  const startedAt = Date.now();
  const samples = [];
  for (let step = 0; step * stepMs < minutes * 60_000; step += 1) {
    await body(step);
    await sleep(stepMs);
    if (step % 4 === 3) {
      const now = [...snapshot(pid).values()];
      samples.push({
        t: (Date.now() - startedAt) / 60_000,
        kb: sum(now.map((p) => p.pss)),
        dirty: sum(now.map((p) => p.dirty)),
      });
    }
  }
  const after = snapshot(pid);
  const seconds = (Date.now() - startedAt) / 1000;
  const rows = [...after].map(([p, now]) => ({
    pid: p,
    name: now.name,
    cpu: ((now.ticks - (before.get(p)?.ticks ?? 0)) / ticksPerSecond / seconds) * 100,
    ...now,
  }));
  const result = { label, seconds, rows, samples, load: [load, loadavg()[0]] };
  phases.push(result);
  return result;
}

function printPhase({ label, seconds, rows, samples, load }) {
  console.log(`\n== ${label}: ${(seconds / 60).toFixed(1)} min, load average ${load[0].toFixed(1)} → ${load[1].toFixed(1)}`);
  for (const r of rows) {
    console.log(
      `${String(r.pid).padStart(7)} ${r.name.padEnd(16)} CPU ${r.cpu.toFixed(3).padStart(6)} %  PSS ${mb(r.pss).padStart(6)} MB  RSS ${mb(r.rss).padStart(6)} MB  USS ${mb(r.uss).padStart(6)} MB`,
    );
  }
  console.log(
    `        all              CPU ${sum(rows.map((r) => r.cpu)).toFixed(3).padStart(6)} %  PSS ${mb(sum(rows.map((r) => r.pss))).padStart(6)} MB` +
      (samples.length > 1
        ? `  PSS slope ${slopeMbPerHour(samples).toFixed(1)} MB/h, private written ${mb(samples.at(-1).dirty)} MB ` +
          `slope ${slopeMbPerHour(samples.map((x) => ({ t: x.t, kb: x.dirty }))).toFixed(1)} MB/h over ${samples.length} samples`
        : ''),
  );
}

// What the console shows for the session timer and worked today, and whether the page is hidden.
const readFigures = (app) =>
  app.execute(`
    const card = (title) => [...document.querySelectorAll('.ec-stat')].find((c) => c.textContent.includes(title));
    const value = (title) => card(title)?.querySelector('.ec-stat-value')?.textContent ?? '';
    return { timer: value('Session Timer'), worked: value('Worked Today'),
             clock: document.querySelector('[aria-label="Clock"]')?.textContent ?? '',
             visibility: document.visibilityState, now: Date.now() };`);

const hms = (text) => {
  const [h, m, s] = text.split(':').map(Number);
  return h * 3600 + m * 60 + s;
};
// formatDuration's "1h 2m", "3m 4s" or "5s" → seconds (the hour form to the minute).
const duration = (text) => {
  let total = 0;
  for (const [, n, unit] of text.matchAll(/(\d+)([hms])/g)) total += Number(n) * { h: 3600, m: 60, s: 1 }[unit];
  return total;
};

const backend = await startBackend({ port: 8000 });
backend.state.findUser('employee@veraro.test').screenshots_enabled = false;
const home = mkdtempSync(join(tmpdir(), 'vz-cost-'));
const app = await launchApp({ binary, env: { XDG_DATA_HOME: join(home, 'data'), TZ: 'Asia/Colombo' } });
const other = await otherWindow();
let cover = null;
try {
  const pid = app.pid();
  await app.waitFor(pageText('I Accept'), 20_000);
  await sleep(20_000);
  const first = snapshot(pid);
  console.log(`== first screen idle (terms), 20 s after it showed`);
  for (const [p, r] of first) console.log(`${String(p).padStart(7)} ${r.name.padEnd(16)} PSS ${mb(r.pss).padStart(6)} MB  RSS ${mb(r.rss).padStart(6)} MB  USS ${mb(r.uss).padStart(6)} MB`);
  console.log(`        all              PSS ${mb(sum([...first.values()].map((r) => r.pss)))} MB`);

  await signInEmployee(app);
  await startTrackingInApp(app);
  const [appWindow] = await windowIds('Veraro Zuzova');
  await sleep(30_000); // past the start-up work

  // The user is at work: the foreground moves between the program and another window twice a
  // minute, and the pointer moves now and then, so the idle time stays short.
  printPhase(
    await phase('window shown', pid, shownMinutes, async (step) => {
      await activate(step % 2 === 0 ? other.id : appWindow);
      await nudgePointer();
    }),
  );

  // Hidden: first iconified, then fully covered by a window of another program. The pointer
  // still moves (the user works elsewhere); nothing talks to the page.
  const counts = () => {
    const log = backend.requests();
    return {
      segments: backend.state.tracking.activities.length,
      heartbeats: log.filter((r) => r.path === '/auth/heartbeat').length,
      flushes: log.filter((r) => r.path.startsWith('/tracking/activity')).length,
      idle: log.filter((r) => r.path.startsWith('/tracking/idle')).length,
    };
  };
  const check = async (label, before, hiddenAt) => {
    const after = counts();
    await activate(appWindow);
    const activatedAt = Date.now();
    let shown = await readFigures(app);
    while (shown.visibility !== 'visible' && Date.now() - activatedAt < 5000) shown = await readFigures(app);
    const visibleAfter = Date.now() - activatedAt;
    const hiddenSeconds = (Date.now() - hiddenAt) / 1000;
    console.log(
      `   received while ${label}: ${after.segments - before.segments} activity segments in ${after.flushes - before.flushes} requests, ` +
        `${after.heartbeats - before.heartbeats} heartbeats, ${after.idle - before.idle} idle requests`,
    );
    console.log(
      `   shown again (the page visible ${visibleAfter} ms after the window was activated): session timer ${shown.timer} (expected ${hms(shown.timer) - Math.round((shown.now - startedTracking) / 1000)} s off), ` +
        `worked today ${shown.worked} (moved ${duration(shown.worked) - duration(before.worked)} s in ${hiddenSeconds.toFixed(0)} s), clock "${shown.clock}"`,
    );
  };
  const startedTracking = backend.requests().find((r) => r.path === '/tracking/start').time;

  let before = { ...counts(), worked: (await readFigures(app)).worked };
  let hiddenAt = Date.now();
  await xdotool('windowminimize', '--sync', appWindow);
  await activate(other.id);
  await sleep(2000);
  const minimisedState = await readFigures(app);
  printPhase(await phase('window minimised', pid, hiddenMinutes, () => nudgePointer()));
  console.log(`   the page saw visibilityState "${minimisedState.visibility}"`);
  await check('minimised', before, hiddenAt);

  before = { ...counts(), worked: (await readFigures(app)).worked };
  hiddenAt = Date.now();
  // Larger than the screen from its top left corner (the window manager keeps a window's
  // corner on the screen), so nothing of the program's window can be seen.
  cover = spawn('xmessage', ['-title', 'Cover', '-geometry', '4000x3000+0+0', 'cover'], { stdio: 'ignore' });
  for (let i = 0; i < 100 && !(await windowIds('Cover')).length; i += 1) await sleep(50);
  const [coverWindow] = await windowIds('Cover');
  await activate(coverWindow);
  await sleep(2000);
  const coveredState = await readFigures(app);
  printPhase(await phase('window covered', pid, hiddenMinutes, () => nudgePointer()));
  console.log(`   the page saw visibilityState "${coveredState.visibility}"`);
  cover.kill('SIGTERM');
  cover = null;
  await check('covered', before, hiddenAt);

  await stopTrackingInApp(app);
  const [shown, minimised, covered] = phases;
  const total = (p, key) => sum(p.rows.map((r) => r[key]));
  console.log(
    `\nsummary: shown CPU ${total(shown, 'cpu').toFixed(3)} % PSS ${mb(total(shown, 'pss'))} MB (slope ${slopeMbPerHour(shown.samples).toFixed(1)} MB/h, ` +
      `private written ${slopeMbPerHour(shown.samples.map((x) => ({ t: x.t, kb: x.dirty }))).toFixed(1)} MB/h); ` +
      `minimised CPU ${total(minimised, 'cpu').toFixed(3)} %; covered CPU ${total(covered, 'cpu').toFixed(3)} %; ` +
      `first screen idle PSS ${mb(sum([...first.values()].map((r) => r.pss)))} MB`,
  );
} finally {
  cover?.kill('SIGTERM');
  other.close();
  await app.close();
  await backend.close();
}
