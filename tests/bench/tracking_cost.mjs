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
// private part (USS) are printed as well. Each phase measures the platform's floor (floor.py, see
// process-cost.mjs) beside the program, its window next to the program's and put in the same
// state, and prints both figures and their ratio. Run on a test display wide enough for both:
//   VZ_TEST_SCREEN=2880x1080x24 scripts/with-test-env.sh node tests/bench/tracking_cost.mjs \
//     <binary> [shown-min] [hidden-min] [--floor PATH]
// (defaults 10 and 3; the minimised and the covered phase take hidden-min each).
import { mkdtempSync } from 'node:fs';
import { spawn } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { launchApp } from '../e2e/lib/app.mjs';
import {
  activate,
  durationSeconds,
  hmsSeconds,
  nudgePointer,
  otherWindow,
  pageText,
  readTrackingFigures,
  signInEmployee,
  startTrackingInApp,
  stopTrackingInApp,
  windowIds,
} from '../e2e/lib/employee-app.mjs';
import { startBackend } from '../fakes/backend.mjs';
import {
  besideFloor,
  costRows,
  floorArgument,
  loadNow,
  mb,
  minimiseWindow,
  printRows,
  sideBySide,
  snapshot,
  startFloor,
  sum,
  totalCpu,
} from './process-cost.mjs';

const { script: floorScript, args } = floorArgument(process.argv.slice(2));
const binary = args[0] ?? process.env.VZ_APP_BINARY;
const shownMinutes = Number(args[1] ?? 10);
const hiddenMinutes = Number(args[2] ?? 3);
const stepMs = 15_000;

// Least-squares slope of (minutes, kB) samples, in MB per hour.
function slopeMbPerHour(samples) {
  if (samples.length < 2) return 0;
  const mx = sum(samples.map((s) => s.t)) / samples.length;
  const my = sum(samples.map((s) => s.kb)) / samples.length;
  const num = sum(samples.map((s) => (s.t - mx) * (s.kb - my)));
  const den = sum(samples.map((s) => (s.t - mx) ** 2));
  return den === 0 ? 0 : ((num / den) * 60) / 1024;
}

const phases = [];

// Runs `body(step)` every 15 s for `minutes` and records CPU and memory per process of the
// program and, over the same interval, of the floor.
async function phase(label, pid, floorPid, minutes, body) {
  const load = loadNow();
  const before = snapshot(pid);
  const floorBefore = snapshot(floorPid);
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
  const floorAfter = snapshot(floorPid);
  const seconds = (Date.now() - startedAt) / 1000;
  const result = {
    label,
    seconds,
    rows: costRows(before, after, seconds),
    floor: costRows(floorBefore, floorAfter, seconds),
    samples,
    load: [load, loadNow()],
  };
  phases.push(result);
  return result;
}

function printPhase({ label, seconds, rows, floor, samples, load }) {
  console.log(`\n== ${label}: ${(seconds / 60).toFixed(1)} min, load average ${load[0].toFixed(1)} → ${load[1].toFixed(1)}`);
  console.log('   the program');
  printRows(rows);
  console.log(
    `        all              CPU ${totalCpu(rows).toFixed(3).padStart(6)} %  PSS ${mb(sum(rows.map((r) => r.pss))).padStart(6)} MB` +
      (samples.length > 1
        ? `  PSS slope ${slopeMbPerHour(samples).toFixed(1)} MB/h, private written ${mb(samples.at(-1).dirty)} MB ` +
          `slope ${slopeMbPerHour(samples.map((x) => ({ t: x.t, kb: x.dirty }))).toFixed(1)} MB/h over ${samples.length} samples`
        : ''),
  );
  console.log('   the floor, in the same state over the same minutes');
  printRows(floor);
  console.log(`        all              CPU ${totalCpu(floor).toFixed(3).padStart(6)} %  PSS ${mb(sum(floor.map((r) => r.pss))).padStart(6)} MB`);
  console.log(`   ${besideFloor(rows, floor)}`);
}

const backend = await startBackend({ port: 8000 });
backend.state.findUser('employee@veraro.test').screenshots_enabled = false;
const home = mkdtempSync(join(tmpdir(), 'vz-cost-'));
const app = await launchApp({ binary, env: { XDG_DATA_HOME: join(home, 'data'), TZ: 'Asia/Colombo' } });
const other = await otherWindow();
let cover = null;
let floor = null;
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
  floor = await startFloor(floorScript);
  await sideBySide(appWindow, floor);
  await activate(appWindow);
  await sleep(30_000); // past the start-up work

  // The user is at work: the foreground moves between the program and another window twice a
  // minute, and the pointer moves now and then, so the idle time stays short.
  printPhase(
    await phase('window shown', pid, floor.pid, shownMinutes, async (step) => {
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
    await activate(floor.windowId);
    await activate(appWindow);
    const activatedAt = Date.now();
    let shown = await readTrackingFigures(app);
    while (shown.visibility !== 'visible' && Date.now() - activatedAt < 5000) shown = await readTrackingFigures(app);
    const visibleAfter = Date.now() - activatedAt;
    // The page may report itself visible a moment before its visibilitychange listeners have
    // run and React has written what they set: read the figures once more a little later, well
    // within the frame a user would see.
    await sleep(100);
    shown = await readTrackingFigures(app);
    const hiddenSeconds = (Date.now() - hiddenAt) / 1000;
    console.log(
      `   received while ${label}: ${after.segments - before.segments} activity segments in ${after.flushes - before.flushes} requests, ` +
        `${after.heartbeats - before.heartbeats} heartbeats, ${after.idle - before.idle} idle requests`,
    );
    console.log(
      `   shown again (the page visible ${visibleAfter} ms after the window was activated): 100 ms later the session timer read ${shown.timer} (${hmsSeconds(shown.timer) - Math.round((shown.now - startedTracking) / 1000)} s off the true session time), ` +
        `worked today ${shown.worked} (moved ${durationSeconds(shown.worked) - durationSeconds(before.worked)} s in ${hiddenSeconds.toFixed(0)} s), clock "${shown.clock}"`,
    );
  };
  // The phase starts once the page has seen that it is hidden (at most 15 s: on a busy machine
  // the web process hears of it late), so that its minutes are all hidden ones.
  const untilHidden = async () => {
    const since = Date.now();
    let state = await readTrackingFigures(app);
    while (state.visibility !== 'hidden' && Date.now() - since < 15_000) {
      await sleep(250);
      state = await readTrackingFigures(app);
    }
    return { ...state, after: Date.now() - since };
  };
  const startedTracking = backend.requests().find((r) => r.path === '/tracking/start').time;

  let before = { ...counts(), worked: (await readTrackingFigures(app)).worked };
  let hiddenAt = Date.now();
  await minimiseWindow(appWindow);
  await minimiseWindow(floor.windowId);
  await activate(other.id);
  const minimisedState = await untilHidden();
  printPhase(await phase('window minimised', pid, floor.pid, hiddenMinutes, () => nudgePointer()));
  console.log(`   the page saw visibilityState "${minimisedState.visibility}" ${minimisedState.after} ms after the window was minimised`);
  await check('minimised', before, hiddenAt);

  before = { ...counts(), worked: (await readTrackingFigures(app)).worked };
  hiddenAt = Date.now();
  // Larger than the screen from its top left corner (the window manager keeps a window's
  // corner on the screen), so nothing of the program's window can be seen.
  cover = spawn('xmessage', ['-title', 'Cover', '-geometry', '4000x3000+0+0', 'cover'], { stdio: 'ignore' });
  for (let i = 0; i < 100 && !(await windowIds('Cover')).length; i += 1) await sleep(50);
  const [coverWindow] = await windowIds('Cover');
  await activate(coverWindow);
  const coveredState = await untilHidden();
  printPhase(await phase('window covered', pid, floor.pid, hiddenMinutes, () => nudgePointer()));
  console.log(`   the page saw visibilityState "${coveredState.visibility}" ${coveredState.after} ms after the window was covered`);
  cover.kill('SIGTERM');
  cover = null;
  await check('covered', before, hiddenAt);

  await stopTrackingInApp(app);
  const [shown] = phases;
  const total = (p, key) => sum(p.rows.map((r) => r[key]));
  console.log(`\nsummary (CPU as a share of one core over all processes; the floor in the same state over the same minutes):`);
  for (const p of phases) {
    console.log(`  ${p.label.padEnd(17)} ${besideFloor(p.rows, p.floor)}  (load average ${p.load[0].toFixed(1)} → ${p.load[1].toFixed(1)})`);
  }
  console.log(
    `  shown PSS ${mb(total(shown, 'pss'))} MB (slope ${slopeMbPerHour(shown.samples).toFixed(1)} MB/h, ` +
      `private written ${slopeMbPerHour(shown.samples.map((x) => ({ t: x.t, kb: x.dirty }))).toFixed(1)} MB/h); ` +
      `first screen idle PSS ${mb(sum([...first.values()].map((r) => r.pss)))} MB`,
  );
} finally {
  cover?.kill('SIGTERM');
  await floor?.close();
  other.close();
  await app.close();
  await backend.close();
}
