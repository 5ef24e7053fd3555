// Small helpers over the X tools of the test display (xdotool, xwininfo, ImageMagick).
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { setTimeout as sleep } from 'node:timers/promises';
import { hangMs } from './app.mjs';
import { pollPause } from './poll.mjs';

const run = promisify(execFile);

export async function windowsNamed(name) {
  try {
    const { stdout } = await run('xdotool', ['search', '--onlyvisible', '--name', `^${name}$`]);
    return stdout.split('\n').filter(Boolean);
  } catch {
    return []; // xdotool exits 1 when nothing matches
  }
}

// The visible windows of that name, grouped by the process that owns them (_NET_WM_PID).
export async function windowsByPid(name) {
  const owners = new Map();
  for (const id of await windowsNamed(name)) {
    try {
      const { stdout } = await run('xprop', ['-id', id, '_NET_WM_PID']);
      const pid = Number(/= (\d+)/.exec(stdout)?.[1]);
      if (!owners.has(pid)) owners.set(pid, []);
      owners.get(pid).push(id);
    } catch {
      // the window went away
    }
  }
  return owners;
}

// Waits until `count` windows are named `name`; as the program's waits (lib/app.mjs), it gives up
// only once a hang is plain, however short `timeoutMs`, since a busy machine is slow to map one.
export async function waitForWindows(name, count, timeoutMs = 20000) {
  const until = Date.now() + Math.max(timeoutMs, hangMs);
  for (let look = 0; ; look += 1) {
    const ids = await windowsNamed(name);
    if (ids.length >= count) return ids;
    if (Date.now() > until) throw new Error(`expected ${count} windows named ${name}, saw ${ids.length}`);
    await sleep(pollPause(look));
  }
}

export async function windowSize(id) {
  const { stdout } = await run('xwininfo', ['-id', id]);
  const width = Number(/Width: (\d+)/.exec(stdout)[1]);
  const height = Number(/Height: (\d+)/.exec(stdout)[1]);
  return { width, height };
}

// The standard deviation of the window's pixels (0 for a blank window), through ImageMagick.
export async function pixelSpread(id, file) {
  await run('import', ['-silent', '-window', id, file]);
  const { stdout } = await run('convert', [file, '-colorspace', 'Gray', '-format', '%[fx:standard_deviation]', 'info:']);
  return Number(stdout.trim());
}
