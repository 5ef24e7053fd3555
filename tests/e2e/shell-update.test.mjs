// The start-up update flow against a stand-in updater plugin: what it logs and when it restarts.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { createHost, launchBrowser, openUi, waitUntil } from './lib/browser.mjs';
import { startBackend } from '../fakes/backend.mjs';

const release = { rid: 7, version: '0.3.0', currentVersion: '0.2.0', date: '2026-07-20T00:00:00Z', body: 'Fixes' };
const downloadEvents = [
  { event: 'Started', data: { contentLength: 300 } },
  { event: 'Progress', data: { chunkLength: 200 } },
  { event: 'Progress', data: { chunkLength: 100 } },
  { event: 'Finished' },
];

describe('update flow', () => {
  let browser;
  let backend;
  before(async () => {
    browser = await launchBrowser();
    backend = await startBackend({ port: 0 });
  });
  after(async () => {
    await browser?.close();
    await backend?.close();
  });

  // `updater` holds the stand-in's answers; `ui` lets the download handler emit its events.
  async function run(updater, done) {
    let ui;
    const host = createHost({
      'plugin:updater|check': updater.check,
      'plugin:updater|download_and_install': async (args) => {
        assert.deepEqual(args, { rid: release.rid });
        for (const event of downloadEvents) await ui.emit('updater-download-event', { rid: release.rid, event });
        await ui.emit('updater-download-event', { rid: 99, event: { event: 'Finished' } });
        if (updater.installError) throw updater.installError;
        return null;
      },
      'plugin:process|restart': () => null,
      ...(updater.commands ?? {}),
    });
    ui = await openUi(browser, backend.url, { host });
    try {
      await waitUntil(() => done(host), 'the end of the flow');
      return { host, consoleLines: ui.consoleLines };
    } finally {
      await ui.close();
    }
  }
  const events = (host) => host.updaterLog.map((line) => [line.event, line.details]);

  it('no newer release: three lines and nothing else', async () => {
    const { host } = await run({ check: () => null }, (h) => h.updaterLog.length === 3);
    assert.deepEqual(events(host), [
      ['check_started', undefined],
      ['check_finished', { available: false }],
      ['no_update_available', undefined],
    ]);
    assert.equal(host.callsOf('plugin:process|restart').length, 0);
  });

  it('a newer release is downloaded, installed and the program restarted', async () => {
    const { host } = await run({ check: () => release }, (h) => h.callsOf('plugin:process|restart').length === 1);
    assert.deepEqual(events(host), [
      ['check_started', undefined],
      ['check_finished', { available: true, version: '0.3.0' }],
      ['download_install_started', { version: '0.3.0' }],
      ...downloadEvents.map((event) => ['download_install_event', event]),
      ['download_install_finished', undefined],
      ['relaunch_started', undefined],
    ]);
    const lines = host.callsOf('log_updater_event');
    assert.equal(lines[1].args.details, '{"available":true,"version":"0.3.0"}');
    assert.equal('details' in lines[0].args, false);
  });

  for (const [name, updater, message] of [
    ['an unreachable endpoint', { check: () => { throw 'error sending request for url (https://localhost:8443/version/latest.json)'; } }, 'error sending request for url (https://localhost:8443/version/latest.json)'],
    ['a package whose signature does not verify', { check: () => release, installError: 'the signature of the update package does not verify' }, 'the signature of the update package does not verify'],
  ]) {
    it(`${name} ends the flow with an error line`, async () => {
      const { host, consoleLines } = await run(updater, (h) => h.updaterLog.some((l) => l.event === 'error'));
      const log = events(host);
      assert.deepEqual(log.at(-1), ['error', { message }]);
      assert.equal(log.some(([event]) => event === 'check_finished'), updater.installError !== undefined);
      assert.equal(host.callsOf('plugin:process|restart').length, 0);
      assert.ok(consoleLines.some((line) => line.startsWith('Update check failed:')));
    });
  }

  it('a log that cannot be written does not stop the update', async () => {
    const updater = {
      check: () => release,
      commands: { log_updater_event: () => { throw 'Unable to open updater log: Permission denied (os error 13)'; } },
    };
    const { host, consoleLines } = await run(updater, (h) => h.callsOf('plugin:process|restart').length === 1);
    assert.equal(host.callsOf('log_updater_event').length, 9);
    assert.ok(consoleLines.some((line) => line.startsWith('Unable to write updater log:')));
  });
});
