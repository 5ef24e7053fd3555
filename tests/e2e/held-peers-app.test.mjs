// Peers that hold the real program's requests: with more updater checks than the runtime's pool
// has threads held by an update server that trickles one byte every 0.5 s, a 300 KiB message,
// the idle time, the clearing of the saved session and a backend fetch are each answered within
// 1 s; and 2,000 requests queued past the backend's slots (half of them with bodies of 1 MiB)
// are answered or refused with a clear error, the host holding less than 100 MB more than before
// 30 s after the last. The update server is trusted in a private mount namespace, which needs root.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { cpus } from 'node:os';
import { join } from 'node:path';
import { appBinary, launchApp } from './lib/app.mjs';
import { burst, everydayCalls, startTricklingUpdateServer, startUpdaterChecks, timedCalls } from './lib/held-peers.mjs';
import { reportHome } from './lib/hr-app.mjs';
import { MiB, processes, resident, settle } from './lib/reply-memory.mjs';
import { startSlowFetches, startSlowPeer, until } from './lib/slow-peers.mjs';
import { canTrustPrivately, trustingWrapper } from './lib/update-server.mjs';

const runs = process.getuid?.() === 0 && appBinary() && canTrustPrivately()
  ? {}
  : { skip: 'needs VZ_APP_BINARY and root (the update server is trusted in a private mount namespace)' };
// At least as many checks as the runtime's pool has threads (one per processor, 4 at least).
const checks = Math.max(8, cpus().length);
const backendSlots = 32;
// The bound the issue of these calls sets, counted beyond what a command of the main thread sent
// in the same moment took: that one measures the machine's load, not the host's queues.
const boundMs = 1000;

describe('peers that hold requests in the real program', runs, () => {
  let dir;
  let updates;
  let backend;
  let place;
  let app;
  before(async () => {
    dir = mkdtempSync(join('/tmp', 'vz-held-peers-'));
    updates = await startTricklingUpdateServer({ dir });
    backend = await startSlowPeer({ port: 8000 });
    place = reportHome('vz-held-peers-home-');
    app = await launchApp({ env: place.env, wrapper: trustingWrapper(updates.ca, dir), timeoutMs: 1_500_000 });
    await app.waitFor('window.__VZ_HOST__ && document.readyState === "complete"', 60_000);
  });
  after(async () => {
    await app?.close();
    await updates?.close();
    await backend?.close();
    for (const folder of [dir, place?.home]) if (folder) rmSync(folder, { recursive: true, force: true });
  });

  it(`with ${checks} updater checks held by a trickling update server the page's other calls are answered at once`, async () => {
    await startUpdaterChecks(app, checks);
    // The start-up update flow's own check may be held as well.
    assert.ok(await until(() => updates.trickling() >= checks), `${updates.trickling()} checks held`);
    let results;
    try {
      results = await timedCalls(app, everydayCalls, 10_000);
      assert.equal(await app.execute('return window.__vzChecks;'), 0, 'the checks are still held');
    } finally {
      updates.endAll();
    }
    assert.ok(results.control?.ok, JSON.stringify(results.control));
    for (const name of Object.keys(everydayCalls)) {
      const result = results[name];
      assert.notEqual(result, null, `${name} was not answered while the checks were held`);
      assert.ok(result.ms - results.control.ms < boundMs, `${name} answered after ${result.ms} ms (the control after ${results.control.ms} ms)`);
    }
    for (const name of ['message', 'idle', 'fetch']) assert.ok(results[name].ok, `${name}: ${results[name].error}`);
    await app.waitFor(`window.__vzChecks === ${checks}`, 30_000);
  });

  it('2,000 requests past the slots are answered or refused, and the host gives back their memory', async () => {
    const { host } = processes(app);
    // What any request needs once (the transfer thread, libcurl) is there before the count starts.
    await burst(app, { small: 4, large: 4, largeBytes: MiB, waitMs: 30_000 });
    await settle(app, 2000);
    const start = resident(host);
    await startSlowFetches(app, 'backend', backendSlots);
    assert.ok(await until(() => backend.trickling() === backendSlots), `${backend.trickling()} slow transfers`);
    // The large ones first, so that those that wait for a slot hold 1 MiB each. Each of their
    // messages carries 1.4 MB of base64 through the bridge, which a busy machine takes minutes
    // over (two test runs side by side took more than ten): the burst is waited for until every
    // request is answered, within a bound that only ends a hang, and the driver's script time-out
    // outlasts it.
    const { counts, answered } = await burst(app, { small: 1000, large: 1000, largeBytes: MiB, largeFirst: true, cancelSlow: backendSlots, waitMs: 1_200_000 });
    assert.equal(answered, 2000, JSON.stringify(counts));
    for (const [kind, count] of Object.entries(counts)) {
      assert.ok(kind === 'ok' || /too many requests/.test(kind), `${count} answered with ${kind}`);
    }
    await settle(app, 30_000);
    const end = resident(host);
    assert.ok(end - start < 100 * 1000 * 1000, `the host holds ${((end - start) / MiB).toFixed(0)} MiB more than before the burst`);
  });
});
