// The real program under Xvfb with a window manager: its window, the first screen, independent
// instances, and the start-up failure without a display.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { appBinary } from './lib/app.mjs';
import { pixelSpread, waitForWindows, windowsByPid, windowSize, windowsNamed } from './lib/x11.mjs';

const TITLE = 'Veraro Zuzova';

function start(env = {}, args = []) {
  const home = mkdtempSync(join(tmpdir(), 'vz-window-'));
  const child = spawn(appBinary(), args, {
    env: { ...process.env, XDG_DATA_HOME: join(home, 'data'), ...env },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  child.stderrText = '';
  child.stderr.on('data', (chunk) => { child.stderrText += chunk; });
  child.exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));
  return child;
}

async function stop(child) {
  if (child.exitCode === null) child.kill('SIGTERM');
  await child.exited;
}

test('the window shows the first screen, and two starts give two independent windows', async () => {
  assert.deepEqual(await windowsNamed(TITLE), [], 'no window of the program before the test');
  const first = start({}, ['--ignored-argument', 'x']);
  const second = start();
  try {
    await waitForWindows(TITLE, 2);
    const owners = await windowsByPid(TITLE);
    assert.deepEqual([...owners.keys()].sort(), [first.pid, second.pid].sort());
    for (const ids of owners.values()) {
      const sizes = await Promise.all(ids.map(windowSize));
      assert.ok(sizes.some((s) => s.width === 1400 && s.height === 900), JSON.stringify(sizes));
    }
    // The first screen is painted: not one flat colour.
    const id = owners.get(first.pid)[0];
    const shot = join(mkdtempSync(join(tmpdir(), 'vz-shot-')), 'window.png');
    let spread = 0;
    for (let i = 0; i < 100 && spread < 0.01; i += 1) {
      spread = await pixelSpread(id, shot);
      if (spread < 0.01) await sleep(50);
    }
    assert.ok(spread >= 0.01, `window looks blank (pixel spread ${spread})`);
    // Closing one leaves the other running.
    await stop(first);
    let left = await windowsByPid(TITLE);
    // (a search that races with a window being destroyed can come back empty: look again)
    for (let i = 0; i < 100 && (left.has(first.pid) || !left.has(second.pid)); i += 1) {
      await sleep(50);
      left = await windowsByPid(TITLE);
    }
    assert.deepEqual([...left.keys()], [second.pid]);
    assert.equal(second.exitCode, null);
  } finally {
    await stop(first);
    await stop(second);
  }
});

test('without a display the program ends with status 101 and says why', async () => {
  const env = { ...process.env };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const child = spawn(appBinary(), [], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => { stderr += chunk; });
  const code = await new Promise((resolve) => child.once('exit', resolve));
  assert.equal(code, 101);
  assert.match(stderr, /^veraro-zuzova: .*display.*\n$/);
});
