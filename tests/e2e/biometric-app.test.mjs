// The connector's road in the real program: unlock with the HR password and trust this
// computer (the credential goes into the real keyring), restart, reconnect by itself, run a
// synchronisation whose snapshot reaches the fake backend with the fake terminal server's
// punches, then forget this computer and the keyring item is gone. The terminal server listens
// on port 81 of the loopback address, so this test runs as root.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from './lib/app.mjs';
import { pageText } from './lib/employee-app.mjs';
import { clickModuleButton, clickView, keyringItems, openBiometricTab, signInHr, waitForHrConsole } from './lib/biometric-app.mjs';
import { waitUntil } from './lib/browser.mjs';
import { startBackend } from '../fakes/backend.mjs';
import { startTerminalServer } from '../fakes/terminal-server.mjs';

const canBindLowPorts = process.getuid?.() === 0;

describe('the biometric connector in the real program', {
  skip: (!process.env.VZ_APP_BINARY && 'VZ_APP_BINARY is not set') || (!canBindLowPorts && 'port 81 needs root'),
}, () => {
  let backend;
  let terminal;
  before(async () => {
    backend = await startBackend({ port: 8000 });
    terminal = await startTerminalServer({ port: 81 });
  });
  after(async () => {
    await terminal?.close();
    await backend?.close();
  });

  it('trusts this computer, reconnects after a restart, synchronises and forgets', async () => {
    const home = mkdtempSync(join(tmpdir(), 'vz-bio-'));
    const launch = () => launchApp({ env: { XDG_DATA_HOME: join(home, 'data'), TZ: 'Asia/Colombo' } });
    const snapshots = () => backend.state.biometric.snapshots;
    assert.equal(keyringItems(), 0, 'no credential before the test');
    let app = await launch();
    try {
      await signInHr(app);
      await openBiometricTab(app);
      await clickView(app, 'Connection & Sync');
      await app.sendKeys(await app.findElement('.bio input[autocomplete="current-password"]'), 'Passw0rd!');
      await clickModuleButton(app, 'Authorize This Computer');
      await app.waitFor(pageText('Trusted automatic connection enabled. 2 device(s) detected.'), 30_000);
      await waitUntil(() => snapshots().length === 1, 'the run after the unlock', 30_000);
      assert.equal(keyringItems(), 1, 'the credential is in the keyring');
      const stored = await app.invoke('load_biometric_connector_credential');
      assert.equal(stored.ok, true, stored.error);
      const credential = JSON.parse(stored.value);
      assert.equal(backend.state.biometric.trusted.get(credential.installation_id)?.secret, credential.connector_secret);
      const terminalAsked = terminal.requests();
      assert.ok(terminalAsked.length > 0 && terminalAsked.every((r) => r.headers.authorization === `Token ${terminal.token}`));

      await app.close();
      const autoUnlocks = () => backend.requests().filter((r) => r.path === '/biometric/local-connector/auto-unlock');
      const before = autoUnlocks().length;
      app = await launch();
      await waitForHrConsole(app);
      await waitUntil(() => autoUnlocks().length > before && snapshots().length >= 2, 'the reconnection and its run', 30_000);
      assert.deepEqual(autoUnlocks().at(-1).body, credential, 'the credential came back from the keyring');
      await openBiometricTab(app);
      await app.waitFor(pageText('Trusted · automatic'), 30_000);

      const runs = snapshots().length;
      await clickModuleButton(app, 'Sync Now');
      await waitUntil(() => snapshots().length === runs + 1, 'the run of "Sync Now"', 30_000);
      const sent = snapshots().at(-1);
      assert.deepEqual(sent.transactions, [...terminal.data.transactions].sort((a, b) => b.id - a.id));
      assert.deepEqual(sent.devices, terminal.data.terminals);
      await app.waitFor(pageText('Imported 0 new punch(es).'), 30_000);

      await clickView(app, 'Connection & Sync');
      await clickModuleButton(app, 'Forget This Computer');
      await app.waitFor(pageText('Automatic biometric connection removed from this HR computer.'), 30_000);
      assert.equal(keyringItems(), 0, 'the keyring item is gone');
      assert.equal(backend.state.biometric.trusted.size, 0);
    } finally {
      await app.close();
      if (keyringItems() > 0) await launch().then(async (again) => {
        await again.invoke('clear_biometric_connector_credential');
        await again.close();
      });
    }
  });
});
