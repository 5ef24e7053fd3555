// The connector's bounds in the real program. An address that the page's URL parser and the
// host's read differently ("http://127.0.0.1:81\@localhost:8000": port 81 to one, user
// "127.0.0.1" on the backend's localhost:8000 to the other) sends the terminal server's token
// nowhere; a synchronisation past the bound on one list sends nothing to the backend and leaves
// the module usable; a redirect from the terminal server to the backend is not followed. The terminal server listens on port 81, so this test runs as root.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from './lib/app.mjs';
import { pageText } from './lib/employee-app.mjs';
import { clickModuleButton, clickView, openBiometricTab, signInHr } from './lib/biometric-app.mjs';
import { waitUntil } from './lib/browser.mjs';
import { startBackend } from '../fakes/backend.mjs';
import { makeTransactions, startTerminalServer } from '../fakes/terminal-server.mjs';

const canBindLowPorts = process.getuid?.() === 0;

describe('the connector bounds in the real program', {
  skip: (!process.env.VZ_APP_BINARY && 'VZ_APP_BINARY is not set') || (!canBindLowPorts && 'port 81 needs root'),
}, () => {
  let backend;
  let terminal;
  let app;
  before(async () => {
    backend = await startBackend({ port: 8000 });
    terminal = await startTerminalServer({ port: 81 });
    const home = mkdtempSync(join(tmpdir(), 'vz-bio-bounds-'));
    app = await launchApp({ env: { XDG_DATA_HOME: join(home, 'data'), TZ: 'Asia/Colombo' } });
    await signInHr(app);
    await openBiometricTab(app);
  });
  after(async () => {
    await app?.close();
    await terminal?.close();
    await backend?.close();
  });

  // Connects (trusting this computer, the module's default), with the password typed once: a
  // failed unlock keeps it; while connected the same button rechecks the connection.
  async function connect() {
    await clickView(app, 'Connection & Sync');
    const typed = await app.execute(`return document.querySelector('.bio input[autocomplete="current-password"]').value`);
    if (typed === '') await app.sendKeys(await app.findElement('.bio input[autocomplete="current-password"]'), 'Passw0rd!');
    const connected = await app.execute(`return [...document.querySelectorAll('.bio button')].some((b) => b.textContent === 'Recheck Connection')`);
    await clickModuleButton(app, connected ? 'Recheck Connection' : 'Authorize This Computer');
  }

  it('the unlock reply\'s backslash address sends the token to no server', async () => {
    backend.state.biometric.settings.base_url = 'http://127.0.0.1:81\\@localhost:8000';
    const before = backend.requests().length;
    terminal.clearRequests();
    await connect();
    await app.waitFor(pageText('Local ZKBioTime connection failed.'), 30_000);
    const seen = backend.requests().slice(before);
    assert.ok(seen.some((r) => r.path === '/biometric/local-connector/unlock'), 'the unlock reached the backend');
    const tokenCarrying = seen.filter((r) => /^token\b/i.test(String(r.headers?.authorization ?? '')));
    assert.deepEqual(tokenCarrying, [], 'no request to the backend carried the terminal token');
    assert.deepEqual(seen.filter((r) => r.path.startsWith('/iclock/')), [], 'no /iclock/ request reached the backend');
    assert.deepEqual(terminal.requests(), [], 'the terminal server was not asked either');

    await clickView(app, 'Diagnostics');
    await app.waitFor(pageText('Testing http://127.0.0.1:81/iclock/api/terminals/.'), 10_000);
    const shown = await app.execute('return document.body.innerText');
    assert.ok(!shown.includes('\\@') && !shown.includes('@localhost'), 'the log shows the origin only');
  });

  // The host does not rely on the page: the same addresses handed to its HTTP plugin directly,
  // with the token or marked as the terminal server's, are refused before any connection.
  it('the host refuses a terminal request to any other origin, whatever the page sends', async () => {
    const before = backend.requests().length;
    terminal.clearRequests();
    const token = ['Authorization', 'Token fake-terminal-token-0001'];
    const cases = [
      { url: 'http://127.0.0.1:81\\@localhost:8000/iclock/api/terminals/', headers: [token] },
      { url: 'http://localhost:81\\@localhost:8000/iclock/api/terminals/', headers: [token] },
      { url: 'http://127.0.0.1:81\\\\@localhost:8000/iclock/api/terminals/', headers: [token] },
      { url: 'http://localhost:8000/iclock/api/terminals/', headers: [token] },
      { url: 'http://localhost:8000/iclock/api/terminals/', headers: [], scope: 'terminal' },
    ];
    for (const { url, headers, scope } of cases) {
      const answer = await app.invoke('plugin:http|fetch', { method: 'GET', url, headers, body: null, ...(scope ? { scope } : {}) });
      assert.equal(answer.ok, false, url);
      assert.equal(answer.error, "url not allowed on the attendance-terminal server's scope", url);
    }
    const seen = backend.requests().slice(before);
    assert.deepEqual(seen.filter((r) => r.path.startsWith('/iclock/')), [], 'no /iclock/ request reached the backend');
    assert.deepEqual(terminal.requests(), [], 'nor the terminal server');
  });

  it('a synchronisation past the bound sends nothing, and the next one works', async () => {
    backend.state.biometric.settings.base_url = 'http://127.0.0.1:81';
    // 400 transactions of 100 KiB: four pages of some 10 MiB, more than one list may carry.
    terminal.setData({ transactions: makeTransactions({ count: 400, employees: terminal.data.employees }) });
    terminal.setMode('large-pages', { rowBytes: 100 * 1024 });
    const ingests = () => backend.requests().filter((r) => r.path === '/biometric/local-connector/ingest').length;
    const before = ingests();
    await connect();
    const bound = 'ZKBioTime returned more than 32 MiB for /iclock/api/transactions/ in one synchronization; nothing was sent to the backend.';
    await app.waitFor(pageText(bound), 60_000);
    assert.equal(ingests(), before, 'no snapshot was sent');
    const pages = terminal.requests().filter((r) => r.path === '/iclock/api/transactions/').map((r) => Number(r.query.page));
    assert.ok(pages.length <= 4 && pages.length >= 3, `the read stopped at the bound (pages ${pages})`);

    terminal.reset();
    const runs = backend.state.biometric.snapshots.length;
    await clickModuleButton(app, 'Sync Now');
    await waitUntil(() => backend.state.biometric.snapshots.length === runs + 1, 'the run of "Sync Now"', 30_000);
    assert.equal(backend.state.biometric.snapshots.at(-1).transactions.length, terminal.data.transactions.length);
    assert.deepEqual(await app.invoke('clear_biometric_connector_credential'), { ok: true, value: null });
  });

  it('a terminal server that redirects to the backend is not followed there', async () => {
    backend.state.biometric.settings.base_url = 'http://127.0.0.1:81';
    terminal.setMode('redirect', { location: 'http://localhost:8000/iclock/api/terminals/?page=1&limit=100' });
    terminal.clearRequests();
    const before = backend.requests().length;
    try {
      await connect();
      await app.waitFor(pageText('Local ZKBioTime connection failed.'), 30_000);
      assert.ok(terminal.requests().some((r) => r.path === '/iclock/api/terminals/'), 'the terminal server was asked');
      const seen = backend.requests().slice(before);
      assert.deepEqual(seen.filter((r) => r.path.startsWith('/iclock/')), [], 'the redirect was not followed to the backend');
      assert.deepEqual(seen.filter((r) => /^token\b/i.test(String(r.headers?.authorization ?? ''))), [],
        'no request to the backend carried the terminal token');
    } finally {
      terminal.reset();
    }
  });
});
