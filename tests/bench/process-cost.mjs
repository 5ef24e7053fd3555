// What a process tree costs, read from /proc, and the platform's floor measured beside the program.
//
// The floor is floor.py: a bare WebKitGTK window of the program's size whose page changes a clock
// text and a timer text once a second. It is started under the same X server as the program and
// measured over the same interval, so both figures see the same load of the machine; the ratio of
// the two is what to compare between runs. Its place is ../shared/bench/floor.py beside the
// repository, or the path given with --floor PATH on a benchmark's command line.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { launchApp } from '../e2e/lib/app.mjs';
import { descendants } from '../e2e/lib/procfs.mjs';

const ticksPerSecond = 100; // Linux USER_HZ

const read = (path) => {
  try {
    return readFileSync(path, 'utf8');
  } catch {
    return '';
  }
};

// CPU ticks (user + system) of one process.
export function cpuTicks(pid) {
  const stat = read(`/proc/${pid}/stat`);
  if (!stat) return 0;
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return Number(fields[11]) + Number(fields[12]);
}

// PSS, RSS, the private part and its written part of one process, in kB. The written private
// pages (heap, stacks, caches) are the process's own whatever else runs on the machine, so their
// slope shows growth that PSS and USS, which move as other programs map the same libraries, hide.
export function memory(pid) {
  const text = read(`/proc/${pid}/smaps_rollup`);
  const kb = (name) => Number(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm').exec(text)?.[1] ?? 0);
  return {
    pss: kb('Pss'),
    rss: kb('Rss'),
    uss: kb('Private_Clean') + kb('Private_Dirty'),
    dirty: kb('Private_Dirty'),
  };
}

export const comm = (pid) => read(`/proc/${pid}/comm`).trim() || '?';
export const mb = (kb) => (kb / 1024).toFixed(1);
export const sum = (values) => values.reduce((a, b) => a + b, 0);

// Every process of the tree under `pid`: name, CPU ticks so far and memory.
export function snapshot(pid) {
  return new Map(descendants(pid).map((p) => [p, { name: comm(p), ticks: cpuTicks(p), ...memory(p) }]));
}

// The rows of a tree between two snapshots `seconds` apart: CPU as a share of one core.
export function costRows(before, after, seconds) {
  return [...after].map(([pid, now]) => ({
    pid,
    name: now.name,
    cpu: ((now.ticks - (before.get(pid)?.ticks ?? 0)) / ticksPerSecond / seconds) * 100,
    ...now,
  }));
}

export const totalCpu = (rows) => sum(rows.map((r) => r.cpu));

export function printRows(rows, { indent = '', memory: withMemory = true } = {}) {
  for (const r of rows) {
    const mem = withMemory ? `  PSS ${mb(r.pss).padStart(6)} MB  RSS ${mb(r.rss).padStart(6)} MB  USS ${mb(r.uss).padStart(6)} MB` : '';
    console.log(`${indent}${String(r.pid).padStart(7)} ${r.name.padEnd(16)} CPU ${r.cpu.toFixed(3).padStart(6)} %${mem}`);
  }
}

// The program's CPU beside the floor's, and their ratio, on one line.
export const besideFloor = (programRows, floorRows) => {
  const program = totalCpu(programRows);
  const floor = totalCpu(floorRows);
  return `program ${program.toFixed(3)} %, floor ${floor.toFixed(3)} %, ratio ${floor > 0 ? (program / floor).toFixed(2) : '-'}`;
};

export const loadNow = () => loadavg()[0];

// Takes `--floor PATH` out of the command line's arguments; the rest are the benchmark's own.
export function floorArgument(argv) {
  const { value, args } = optionArgument(argv, '--floor');
  return { script: value ?? resolve(fileURLToPath(import.meta.url), '../../../../shared/bench/floor.py'), args };
}

// Takes `NAME PATH` out of the command line's arguments: the path (resolved) or null, and the rest.
export function optionArgument(argv, name) {
  const args = [...argv];
  const at = args.indexOf(name);
  if (at < 0) return { value: null, args };
  const value = resolve(args[at + 1] ?? '');
  args.splice(at, 2);
  return { value, args };
}

const xdotool = (...args) =>
  new Promise((done) => {
    const child = spawn('xdotool', args, { stdio: ['ignore', 'pipe', 'ignore'] });
    let out = '';
    child.stdout.on('data', (chunk) => (out += chunk));
    child.on('exit', () => done(out.trim()));
  });

export const screenWidth = async () => Number((await xdotool('getdisplaygeometry')).split(' ')[0]) || 0;

// Moves a window's top left corner to (x, y).
export const moveWindow = (id, x, y) => xdotool('windowmove', '--sync', id, String(x), String(y));
export const minimiseWindow = (id) => xdotool('windowminimize', '--sync', id);

// Starts the floor with its window at (x, 0); resolves once its page is drawn.
export async function startFloor(script, { x = 1440 } = {}) {
  if (!existsSync(script)) throw new Error(`no floor at ${script}: give its path with --floor PATH`);
  // The system's Python, which has the GObject bindings (python3-gi), whatever python3 is first on PATH.
  const child = spawn('/usr/bin/python3', [script], { stdio: 'ignore' });
  let id = '';
  for (let i = 0; i < 600 && !id; i += 1) {
    await sleep(50);
    id = (await xdotool('search', '--onlyvisible', '--name', '^floor$')).split('\n')[0] ?? '';
  }
  if (!id) {
    child.kill('SIGTERM');
    throw new Error('the floor window did not appear');
  }
  await moveWindow(id, x, 0);
  await sleep(3000);
  return {
    pid: child.pid,
    windowId: id,
    close: () => new Promise((done) => {
      if (child.exitCode !== null) return done();
      child.once('exit', () => done());
      child.kill('SIGTERM');
    }),
  };
}

// Places the program's window at the left and the floor beside it, so neither covers the other;
// on a screen narrower than both, says that they overlap.
export const sideBySide = (appWindow, floor) => inARow([appWindow, floor.windowId]);

// Places the windows (1400 px wide each) from the left in a row, so none covers another; on a
// screen narrower than the row, says that they overlap.
export async function inARow(windowIds) {
  for (const [i, id] of windowIds.entries()) await moveWindow(id, i * 1440, 0);
  const width = await screenWidth();
  const needed = windowIds.length * 1440 - 40;
  if (width < needed) {
    console.log(`note: the screen is ${width} px wide, so the windows cover each other; ` +
      `run with VZ_TEST_SCREEN=${windowIds.length * 1440}x1080x24 for windows side by side`);
  }
}

// Starts each build ({binary, ...}) with a data folder of its own and adds it to `programs` as
// {...build, app, pid}, one by one, so that the caller can close the ones started if a later
// one fails; resolves with `programs`.
export async function launchBuilds(builds, programs, { prefix, timeoutMs }) {
  for (const build of builds) {
    const home = mkdtempSync(join(tmpdir(), prefix));
    const app = await launchApp({ binary: build.binary, timeoutMs, env: { XDG_DATA_HOME: join(home, 'data'), TZ: 'Asia/Colombo' } });
    programs.push({ ...build, app, pid: app.pid() });
  }
  return programs;
}
