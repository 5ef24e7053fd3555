// Large replies through the HTTP plugin in the real program: one reply of 32 MiB raises the host's
// peak by at most about three times its size, and after eight replies of 32 MiB and 30 s idle the
// host is back within 100 MB of where it began. Runs the byte server on the backend's address
// (port 8000).
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { appBinary, launchApp } from './lib/app.mjs';
import { MiB, processes, readReplies, resident, settle, startByteServer } from './lib/reply-memory.mjs';
import { needs } from './lib/tool-needs.mjs';

describe('large replies in the real program', needs(appBinary(), 'VZ_APP_BINARY (the program under test)'), () => {
  let server;
  let app;
  before(async () => {
    server = await startByteServer(8000);
    const home = mkdtempSync(join(tmpdir(), 'vz-replies-'));
    app = await launchApp({
      env: { XDG_DATA_HOME: join(home, 'data'), XDG_CACHE_HOME: join(home, 'cache') },
      timeoutMs: 300_000,
    });
    await app.waitFor('window.__VZ_HOST__ && document.readyState === "complete"', 60_000);
    // A first small read brings in what any reply needs once (libcurl, the worker threads).
    await readReplies(app, 1 * MiB);
    await settle(app, 2000);
  });
  after(async () => {
    await app?.close();
    await server?.close();
  });

  it('one reply of 32 MiB raises the host peak by at most about three times its size', async () => {
    const read = await readReplies(app, 32 * MiB);
    assert.deepEqual(read.sizes, [32 * MiB], read.error);
    assert.ok(read.host <= 3.25 * 32 * MiB, `the host's peak rose by ${(read.host / MiB).toFixed(0)} MiB`);
  });

  it('after eight replies of 32 MiB and 30 s idle the host is back within 100 MB of its start', async () => {
    const { host } = processes(app);
    const start = resident(host);
    for (let i = 0; i < 8; i += 1) {
      const read = await readReplies(app, 32 * MiB);
      assert.deepEqual(read.sizes, [32 * MiB], read.error);
    }
    await settle(app, 30_000);
    const end = resident(host);
    assert.ok(end - start <= 100 * 1000 * 1000, `the host holds ${((end - start) / MiB).toFixed(0)} MiB more than at its start`);
  });
});
