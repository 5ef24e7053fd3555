// A reload of the page in the real program while the earlier page's slow transfers hold every
// slot of both scopes and its large reply bodies, never read, fill the bound on bodies held: the
// new page's first request on each scope is answered at once, the earlier page's transfers end
// (their peers see the connections go) and its bodies give their place back. The terminal
// server's address is port 81 of the loopback address, so this test runs as root.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { launchApp } from './lib/app.mjs';
import { reloadPage, startUnnamedSlow, timedCalls } from './lib/held-peers.mjs';
import { reportHome } from './lib/hr-app.mjs';
import { MiB, startSlowPeer, until } from './lib/slow-peers.mjs';

const canBindLowPorts = process.getuid?.() === 0;
// Every slot of each scope.
const slots = { backend: 32, terminal: 8 };
const base = { backend: 'http://localhost:8000', terminal: 'http://127.0.0.1:81' };

// A body of `size` bytes held for the page and never read: its path, or the refusal.
const holdBody = (app, size) =>
  app.executeAsync(
    `const done = arguments[arguments.length - 1];
     window.__VZ_HOST__.invoke('plugin:http|fetch', { method: 'GET', url: arguments[0], headers: [], body: null })
       .then((reply) => done({ bodyPath: reply.bodyPath }), (error) => done({ error: String(error) }));`,
    `${base.backend}/bytes/${size}`,
  );

describe('a page reload in the real program', {
  skip: (!process.env.VZ_APP_BINARY && 'VZ_APP_BINARY is not set') || (!canBindLowPorts && 'port 81 needs root'),
}, () => {
  const peers = {};
  let place;
  let app;
  before(async () => {
    peers.backend = await startSlowPeer({ port: 8000 });
    peers.terminal = await startSlowPeer({ port: 81 });
    place = reportHome('vz-page-reload-');
    app = await launchApp({ env: place.env, timeoutMs: 120_000 });
    await app.waitFor('window.__VZ_HOST__ && document.readyState === "complete"', 60_000);
  });
  after(async () => {
    await app?.close();
    await peers.backend?.close();
    await peers.terminal?.close();
    if (place) rmSync(place.home, { recursive: true, force: true });
  });

  it("ends the earlier page's transfers and held bodies, and answers the new page's first requests at once", async () => {
    // Three bodies of 40 MiB leave 8 MiB of the bound of 128 MiB on bodies held: room for small
    // replies, none for one more of 32 MiB.
    for (let i = 0; i < 3; i += 1) assert.ok((await holdBody(app, 40 * MiB)).bodyPath, `body ${i} held`);
    assert.match((await holdBody(app, 32 * MiB)).error ?? '', /replies in flight/);
    const gone = {};
    for (const scope of ['backend', 'terminal']) {
      gone[scope] = peers[scope].gone();
      await startUnnamedSlow(app, `${base[scope]}/slow`, scope === 'terminal', slots[scope]);
    }
    for (const scope of ['backend', 'terminal']) {
      assert.ok(await until(() => peers[scope].trickling() === slots[scope]), `${peers[scope].trickling()} slow on ${scope}`);
    }

    await reloadPage(app);
    // The new page's first requests on each scope, beside a command of the main thread sent just
    // before them: that one's answer is what the machine's load alone costs, and the requests'
    // bound of 1 s is counted beyond it.
    const results = await timedCalls(app, {
      backend: ['plugin:http|fetch', { method: 'GET', url: `${base.backend}/small`, headers: [], body: null }],
      terminal: ['plugin:http|fetch', { method: 'GET', url: `${base.terminal}/small`, headers: [], body: null, scope: 'terminal' }],
    }, 10_000);
    assert.ok(results.control?.ok, JSON.stringify(results.control));
    for (const scope of ['backend', 'terminal']) {
      const result = results[scope];
      assert.notEqual(result, null, `the new page's first ${scope} request was not answered`);
      assert.ok(result.ok && result.status === 200, `${scope}: ${JSON.stringify(result)}`);
      assert.ok(result.ms - results.control.ms < 1000, `${scope} answered after ${result.ms} ms (the control after ${results.control.ms} ms)`);
    }
    for (const scope of ['backend', 'terminal']) {
      assert.ok(await until(() => peers[scope].gone() - gone[scope] === slots[scope], 10_000),
        `${peers[scope].gone() - gone[scope]} of ${slots[scope]} on ${scope} ended`);
    }
    // The earlier page's bodies are freed on a worker: the first body of the new page may come a
    // moment after the reload. Held ones would keep their place for a minute.
    let held;
    await until(async () => {
      held = await holdBody(app, 32 * MiB);
      return held.bodyPath !== undefined;
    }, 10_000);
    assert.ok(held.bodyPath, held.error);
  });
});
