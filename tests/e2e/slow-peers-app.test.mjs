// Slow peers in the real program: while the HTTP plugin's transfers trickle 2 bytes a second on
// the backend's scope, or on the terminal server's, a small backend fetch, a 300 KiB bridge
// message, a 3-row report save and the updater's check are all answered, the slow transfers
// still under way; a request the page cancels ends its transfer at once, and a held reply body
// the page drops gives its place in the bound on replies back. The terminal server's address is
// port 81 of the loopback address, so this test runs as root.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { cpus } from 'node:os';
import { launchApp } from './lib/app.mjs';
import { reportHome } from './lib/hr-app.mjs';
import { MiB, cancelSlowFetches, probe, slowAnswered, startSlowFetches, startSlowPeer, until } from './lib/slow-peers.mjs';

const canBindLowPorts = process.getuid?.() === 0;
// More slow transfers than the runtime's pool has threads (at least 4, one per processor), and
// fewer than the backend's 32 slots, which leave room for the small fetch.
const slowCount = Math.min(Math.max(8, cpus().length), 24);
// The terminal server's transfers that run at once; the others wait their turn.
const terminalSlots = 8;

describe('slow peers in the real program', {
  skip: (!process.env.VZ_APP_BINARY && 'VZ_APP_BINARY is not set') || (!canBindLowPorts && 'port 81 needs root'),
}, () => {
  let backend;
  let terminal;
  let place;
  let app;
  before(async () => {
    backend = await startSlowPeer({ port: 8000 });
    terminal = await startSlowPeer({ port: 81 });
    place = reportHome('vz-slow-peers-');
    app = await launchApp({ env: place.env, timeoutMs: 120_000 });
    await app.waitFor('window.__VZ_HOST__ && document.readyState === "complete"', 60_000);
  });
  after(async () => {
    await app?.close();
    await backend?.close();
    await terminal?.close();
    if (place) rmSync(place.home, { recursive: true, force: true });
  });

  for (const scope of ['backend', 'terminal']) {
    it(`with slow transfers on the ${scope} scope the page's other calls are answered while they run`, async () => {
      const peer = scope === 'backend' ? backend : terminal;
      const running = scope === 'backend' ? slowCount : Math.min(slowCount, terminalSlots);
      const before = peer.gone();
      await startSlowFetches(app, scope, slowCount);
      assert.ok(await until(() => peer.trickling() === running), `${peer.trickling()} slow transfers started`);

      const results = await probe(app, 60_000);
      for (const name of ['fetch', 'message', 'report', 'updater']) {
        assert.notEqual(results[name], null, `${name} was not answered while the slow transfers ran`);
      }
      for (const name of ['fetch', 'message', 'report']) assert.ok(results[name].ok, `${name}: ${results[name].error}`);
      assert.equal(await slowAnswered(app), 0);
      assert.equal(peer.trickling(), running);

      await cancelSlowFetches(app, slowCount);
      assert.ok(await until(() => peer.gone() - before === running), `${peer.gone() - before} of ${running} ended`);
      assert.ok(await until(() => peer.trickling() === 0));
    });
  }

  it('a request the page cancels ends its host transfer at once and is answered as cancelled', async () => {
    const before = terminal.gone();
    await startSlowFetches(app, 'terminal', 1);
    assert.ok(await until(() => terminal.trickling() === 1));
    await cancelSlowFetches(app, 1);
    assert.ok(await until(() => terminal.gone() === before + 1), 'the transfer still runs');
    await app.waitFor('window.__vzSlow.answered === 1', 10_000);
  });

  it('held reply bodies the page drops give their place in the bound on replies back', async () => {
    // Four bodies of 32 MiB fill the bound of 128 MiB; once dropped, a fifth is held again.
    const fetchHeld = `const done = arguments[arguments.length - 1];
      window.__VZ_HOST__.invoke('plugin:http|fetch', { method: 'GET', url: 'http://localhost:8000/bytes/' + arguments[0], headers: [], body: null })
        .then((reply) => done({ bodyPath: reply.bodyPath }), (error) => done({ error: String(error) }));`;
    for (let i = 0; i < 4; i += 1) {
      const held = await app.executeAsync(fetchHeld, 32 * MiB);
      assert.ok(held.bodyPath, held.error);
      const dropped = await app.invoke('plugin:http|cancel_body', { bodyPath: held.bodyPath });
      assert.ok(dropped.ok, dropped.error);
    }
    // The bodies are freed on a worker: the fifth may come a moment before the last of them goes.
    // Held ones would keep their place for a minute.
    let fifth;
    await until(async () => {
      fifth = await app.executeAsync(fetchHeld, 32 * MiB);
      return fifth.bodyPath !== undefined;
    }, 10_000);
    assert.ok(fifth.bodyPath, fifth.error);
    await app.invoke('plugin:http|cancel_body', { bodyPath: fifth.bodyPath });
  });
});
