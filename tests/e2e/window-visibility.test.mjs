// The page of the real program is hidden while nobody can see the window: minimised through the
// window manager, or fully covered by another program's window; it is visible and drawn again as
// soon as the window can be seen.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { launchApp } from './lib/app.mjs';
import { activate, minimise, pageText, windowIds } from './lib/employee-app.mjs';
import { pixelSpread } from './lib/x11.mjs';

const visibility = (app) => app.execute('return document.visibilityState');

async function waitForVisibility(app, state) {
  let seen = '';
  for (let i = 0; i < 100 && seen !== state; i += 1) {
    seen = await visibility(app);
    if (seen !== state) await sleep(50);
  }
  return seen;
}

async function drawn(id, shot) {
  let spread = 0;
  for (let i = 0; i < 100 && spread < 0.01; i += 1) {
    spread = await pixelSpread(id, shot);
    if (spread < 0.01) await sleep(50);
  }
  return spread;
}

test('covering the whole window or minimising it hides the page; showing it brings the page back', async () => {
  const home = mkdtempSync(join(tmpdir(), 'vz-visibility-'));
  const app = await launchApp({ env: { XDG_DATA_HOME: join(home, 'data') } });
  let cover = null;
  try {
    await app.waitFor(pageText('I Accept'), 20_000);
    const [id] = await windowIds('Veraro Zuzova');
    assert.equal(await visibility(app), 'visible');

    // A window of another program larger than the screen, raised above the program's window.
    cover = spawn('xmessage', ['-title', 'Cover', '-geometry', '2400x1500+0+0', 'cover'], { stdio: 'ignore' });
    let coverId;
    for (let i = 0; i < 100 && !coverId; i += 1) {
      [coverId] = await windowIds('Cover');
      if (!coverId) await sleep(50);
    }
    await activate(coverId);
    assert.equal(await waitForVisibility(app, 'hidden'), 'hidden', 'fully covered');

    // Partly covered is still seen.
    spawn('xdotool', ['windowmove', coverId, '900', '500'], { stdio: 'ignore' });
    assert.equal(await waitForVisibility(app, 'visible'), 'visible', 'partly covered');
    cover.kill('SIGTERM');
    cover = null;
    assert.ok((await drawn(id, join(home, 'uncovered.png'))) >= 0.01, 'the page is drawn again');

    await minimise(id);
    assert.equal(await waitForVisibility(app, 'hidden'), 'hidden', 'minimised');
    await activate(id);
    assert.equal(await waitForVisibility(app, 'visible'), 'visible', 'shown again');
    assert.ok((await drawn(id, join(home, 'shown.png'))) >= 0.01, 'the page is drawn again');
  } finally {
    cover?.kill('SIGTERM');
    await app.close();
  }
});
