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
// state, and prints both figures and their ratio. While the window is shown it also records what
// each window redraws (repaint-trace.mjs): frames a second, pixels a frame and the rectangles
// redrawn most, named by the page's elements in them.
// With `--baseline BINARY` a second build (today's, built apart) runs beside the first at the same
// time, signed in as another employee, in the same phases over the same minutes, so both builds
// are measured against the same floor under the same load. Run on a test display wide enough for
// all the windows side by side (1440 px each):
//   VZ_TEST_SCREEN=4320x1080x24 scripts/with-test-env.sh node tests/bench/tracking_cost.mjs \
//     <binary> [shown-min] [hidden-min] [--baseline BINARY] [--floor PATH]
// (defaults 10 and 3; the minimised and the covered phase take hidden-min each).
import { spawn } from 'node:child_process';
import { setTimeout as sleep } from 'node:timers/promises';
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
import { windowsByPid } from '../e2e/lib/x11.mjs';
import { startBackend } from '../fakes/backend.mjs';
import {
  besideFloor,
  costRows,
  floorArgument,
  inARow,
  launchBuilds,
  loadNow,
  mb,
  minimiseWindow,
  optionArgument,
  printRows,
  snapshot,
  startFloor,
  sum,
  totalCpu,
} from './process-cost.mjs';
import { printDamage, summarise, traceDamage } from './repaint-trace.mjs';

const { script: floorScript, args: rest } = floorArgument(process.argv.slice(2));
const { value: baselineBinary, args } = optionArgument(rest, '--baseline');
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

// Runs `body(step)` every 15 s for `minutes` and records CPU and memory per process of each
// program and, over the same interval, of the floor.
async function phase(label, programs, floorPid, minutes, body) {
  const load = loadNow();
  const before = programs.map((p) => snapshot(p.pid));
  const floorBefore = snapshot(floorPid);
  const startedAt = Date.now();
  const samples = programs.map(() => []);
  for (let step = 0; step * stepMs < minutes * 60_000; step += 1) {
    await body(step);
    await sleep(stepMs);
    if (step % 4 === 3) {
      for (const [i, p] of programs.entries()) {
        const now = [...snapshot(p.pid).values()];
        samples[i].push({
          t: (Date.now() - startedAt) / 60_000,
          kb: sum(now.map((x) => x.pss)),
          dirty: sum(now.map((x) => x.dirty)),
        });
      }
    }
  }
  const after = programs.map((p) => snapshot(p.pid));
  const floorAfter = snapshot(floorPid);
  const seconds = (Date.now() - startedAt) / 1000;
  const result = {
    label,
    seconds,
    programs: programs.map((p, i) => ({ label: p.label, rows: costRows(before[i], after[i], seconds), samples: samples[i] })),
    floor: costRows(floorBefore, floorAfter, seconds),
    load: [load, loadNow()],
  };
  phases.push(result);
  return result;
}

const slopes = (samples) =>
  samples.length > 1
    ? `  PSS slope ${slopeMbPerHour(samples).toFixed(1)} MB/h, private written ${mb(samples.at(-1).dirty)} MB ` +
      `slope ${slopeMbPerHour(samples.map((x) => ({ t: x.t, kb: x.dirty }))).toFixed(1)} MB/h over ${samples.length} samples`
    : '';

function printPhase({ label, seconds, programs, floor, load }) {
  console.log(`\n== ${label}: ${(seconds / 60).toFixed(1)} min, load average ${load[0].toFixed(1)} → ${load[1].toFixed(1)}`);
  for (const p of programs) {
    console.log(`   ${p.label}`);
    printRows(p.rows);
    console.log(`        all              CPU ${totalCpu(p.rows).toFixed(3).padStart(6)} %  PSS ${mb(sum(p.rows.map((r) => r.pss))).padStart(6)} MB${slopes(p.samples)}`);
  }
  console.log('   the floor, in the same state over the same minutes');
  printRows(floor);
  console.log(`        all              CPU ${totalCpu(floor).toFixed(3).padStart(6)} %  PSS ${mb(sum(floor.map((r) => r.pss))).padStart(6)} MB`);
  for (const p of programs) console.log(`   ${p.label}: ${besideFloor(p.rows, floor)}`);
}

const backend = await startBackend({ port: 8000 });
// The build under test as the usual employee; today's build beside it as another, so that the
// two consoles' sessions and figures stay apart.
const builds = [{ label: 'new build', binary, email: 'employee@veraro.test' }];
if (baselineBinary) builds.push({ label: "today's build", binary: baselineBinary, email: 'second@veraro.test' });
for (const build of builds) backend.state.findUser(build.email).screenshots_enabled = false;
const programs = [];
const other = await otherWindow();
let cover = null;
let floor = null;
try {
  await launchBuilds(builds, programs, { prefix: 'vz-cost-', timeoutMs: 60_000 });
  for (const p of programs) await p.app.waitFor(pageText('I Accept'), 30_000);
  await sleep(20_000);
  console.log(`== first screen idle (terms), 20 s after it showed`);
  for (const p of programs) {
    p.first = snapshot(p.pid);
    console.log(`   ${p.label}`);
    for (const [pid, r] of p.first) console.log(`${String(pid).padStart(7)} ${r.name.padEnd(16)} PSS ${mb(r.pss).padStart(6)} MB  RSS ${mb(r.rss).padStart(6)} MB  USS ${mb(r.uss).padStart(6)} MB`);
    console.log(`        all              PSS ${mb(sum([...p.first.values()].map((r) => r.pss)))} MB`);
  }

  for (const p of programs) {
    await signInEmployee(p.app, { email: p.email });
    await startTrackingInApp(p.app);
    const owners = await windowsByPid('Veraro Zuzova');
    [p.window] = owners.get(p.pid) ?? [];
    if (!p.window) throw new Error(`no window of ${p.label}`);
    p.startedTracking = backend.state.tracking.sessions.filter((x) => x.email === p.email).at(-1).check_in;
    p.bearer = backend.requests().filter((r) => r.path === '/tracking/start').at(-1).headers.authorization;
  }
  floor = await startFloor(floorScript);
  await inARow([...programs.map((p) => p.window), floor.windowId]);
  const appWindows = programs.map((p) => p.window);
  await activate(appWindows[0]);
  await sleep(30_000); // past the start-up work

  // The user is at work: the foreground moves between the programs and another window twice a
  // minute (each program has it as often), and the pointer moves now and then, so the idle time
  // stays short. Meanwhile every window's redraws are traced.
  const trace = traceDamage([...appWindows, floor.windowId]);
  const shown = await phase('window shown', programs, floor.pid, shownMinutes, async (step) => {
    await activate(step % 2 === 0 ? other.id : appWindows[(step >> 1) % appWindows.length]);
    await nudgePointer();
  });
  const damage = await trace.stop();
  printPhase(shown);
  console.log('   what each window redrew over the phase (X DAMAGE: frames, pixels, the rectangles redrawn most)');
  for (const [i, p] of programs.entries()) await printDamage(p.label, (p.damage = summarise(damage.perWindow[i], damage.seconds)), p.app);
  const floorDamage = summarise(damage.perWindow.at(-1), damage.seconds);
  await printDamage('the floor', floorDamage, null);

  // Hidden: first iconified, then fully covered by a window of another program. The pointer
  // still moves (the user works elsewhere); nothing talks to the pages.
  const counts = ({ email, bearer }) => {
    const mine = backend.requests().filter((r) => r.headers.authorization === bearer);
    const sessions = new Set(backend.state.tracking.sessions.filter((x) => x.email === email).map((x) => x.id));
    return {
      segments: backend.state.tracking.activities.filter((a) => sessions.has(a.session_id)).length,
      heartbeats: mine.filter((r) => r.path === '/auth/heartbeat').length,
      flushes: mine.filter((r) => r.path.startsWith('/tracking/activity')).length,
      idle: mine.filter((r) => r.path.startsWith('/tracking/idle')).length,
    };
  };
  const check = async (label, p, before, hiddenAt) => {
    const after = counts(p);
    await activate(floor.windowId);
    await activate(p.window);
    const activatedAt = Date.now();
    let shownNow = await readTrackingFigures(p.app);
    while (shownNow.visibility !== 'visible' && Date.now() - activatedAt < 5000) shownNow = await readTrackingFigures(p.app);
    const visibleAfter = Date.now() - activatedAt;
    // The page may report itself visible a moment before its visibilitychange listeners have
    // run and written what they set: read the figures once more a little later, well within the
    // frame a user would see.
    await sleep(100);
    shownNow = await readTrackingFigures(p.app);
    const hiddenSeconds = (Date.now() - hiddenAt) / 1000;
    console.log(
      `   ${p.label}, received while ${label}: ${after.segments - before.segments} activity segments in ${after.flushes - before.flushes} requests, ` +
        `${after.heartbeats - before.heartbeats} heartbeats, ${after.idle - before.idle} idle requests`,
    );
    console.log(
      `   ${p.label}, shown again (the page visible ${visibleAfter} ms after the window was activated): 100 ms later the session timer read ${shownNow.timer} (${hmsSeconds(shownNow.timer) - Math.round((shownNow.now - Date.parse(p.startedTracking)) / 1000)} s off the true session time), ` +
        `worked today ${shownNow.worked} (moved ${durationSeconds(shownNow.worked) - durationSeconds(before.worked)} s in ${hiddenSeconds.toFixed(0)} s), clock "${shownNow.clock}"`,
    );
  };
  // The phase starts once each page has seen that it is hidden (at most 15 s: on a busy machine
  // the web process hears of it late), so that its minutes are all hidden ones.
  const untilHidden = async (app) => {
    const since = Date.now();
    let state = await readTrackingFigures(app);
    while (state.visibility !== 'hidden' && Date.now() - since < 15_000) {
      await sleep(250);
      state = await readTrackingFigures(app);
    }
    return { ...state, after: Date.now() - since };
  };
  const beforeAll = async () => Promise.all(programs.map(async (p) => ({ ...counts(p), worked: (await readTrackingFigures(p.app)).worked })));

  let before = await beforeAll();
  let hiddenAt = Date.now();
  for (const w of appWindows) await minimiseWindow(w);
  await minimiseWindow(floor.windowId);
  await activate(other.id);
  const minimisedStates = [];
  for (const p of programs) minimisedStates.push(await untilHidden(p.app));
  printPhase(await phase('window minimised', programs, floor.pid, hiddenMinutes, () => nudgePointer()));
  for (const [i, p] of programs.entries()) {
    console.log(`   ${p.label}: the page saw visibilityState "${minimisedStates[i].visibility}" ${minimisedStates[i].after} ms after the window was minimised`);
    await check('minimised', p, before[i], hiddenAt);
  }

  before = await beforeAll();
  hiddenAt = Date.now();
  // Larger than the screen from its top left corner (the window manager keeps a window's
  // corner on the screen), so nothing of the programs' windows can be seen.
  cover = spawn('xmessage', ['-title', 'Cover', '-geometry', '6000x3000+0+0', 'cover'], { stdio: 'ignore' });
  for (let i = 0; i < 100 && !(await windowIds('Cover')).length; i += 1) await sleep(50);
  const [coverWindow] = await windowIds('Cover');
  await activate(coverWindow);
  const coveredStates = [];
  for (const p of programs) coveredStates.push(await untilHidden(p.app));
  printPhase(await phase('window covered', programs, floor.pid, hiddenMinutes, () => nudgePointer()));
  cover.kill('SIGTERM');
  cover = null;
  for (const [i, p] of programs.entries()) {
    console.log(`   ${p.label}: the page saw visibilityState "${coveredStates[i].visibility}" ${coveredStates[i].after} ms after the window was covered`);
    await check('covered', p, before[i], hiddenAt);
  }

  for (const p of programs) await stopTrackingInApp(p.app);
  const total = (rows, key) => sum(rows.map((r) => r[key]));
  console.log(`\nsummary (CPU as a share of one core over all processes; the floor in the same state over the same minutes):`);
  for (const ph of phases) {
    for (const p of ph.programs) {
      console.log(`  ${ph.label.padEnd(17)} ${p.label.padEnd(14)} ${besideFloor(p.rows, ph.floor)}  (load average ${ph.load[0].toFixed(1)} → ${ph.load[1].toFixed(1)})`);
    }
  }
  for (const [i, p] of programs.entries()) {
    const mine = phases[0].programs[i];
    console.log(
      `  ${p.label.padEnd(14)} shown PSS ${mb(total(mine.rows, 'pss'))} MB (slope ${slopeMbPerHour(mine.samples).toFixed(1)} MB/h, ` +
        `private written ${slopeMbPerHour(mine.samples.map((x) => ({ t: x.t, kb: x.dirty }))).toFixed(1)} MB/h); ` +
        `first screen idle PSS ${mb(sum([...p.first.values()].map((r) => r.pss)))} MB; ` +
        `redrawn ${p.damage.framesPerSecond.toFixed(2)} frames and ${Math.round(p.damage.pixelsPerSecond).toLocaleString('en')} px a second`,
    );
  }
  console.log(`  the floor      redrawn ${floorDamage.framesPerSecond.toFixed(2)} frames and ${Math.round(floorDamage.pixelsPerSecond).toLocaleString('en')} px a second`);
} finally {
  cover?.kill('SIGTERM');
  await floor?.close();
  other.close();
  for (const p of programs) await p.app.close();
  await backend.close();
}
