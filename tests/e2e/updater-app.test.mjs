// The updater in the real program against the fake update endpoint on the build's update address:
// what `plugin:updater|check` reports to the page, releases whose package must not be installed
// leave the program's executable as it was, a correctly signed one is installed over it and
// started by the start-up update flow, and an endpoint that cannot be trusted or reached is an
// error. Every launch runs its own copy of the program, since an update replaces it.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { appBinary, launchApp, updateFlowEnded, updaterLog } from './lib/app.mjs';
import { waitUntil } from './lib/browser.mjs';
import { needs } from './lib/tool-needs.mjs';
import {
  buildSigningKey, canTrustPrivately, makeSigningKey, manifest, manifestPath, releaseVersionMarker,
  signatureOf, startUpdateServer, trustingWrapper,
} from './lib/update-server.mjs';

const binary = appBinary();
const have = (tool) => spawnSync('sh', ['-c', `command -v ${tool}`]).status === 0;
const missing = [
  [binary, 'VZ_APP_BINARY (the program under test)'],
  [have('minisign'), 'minisign'],
  [have('openssl'), 'openssl'],
  [binary && buildSigningKey(binary), "the automation build's update signing key (scripts/test.sh makes it)"],
  [canTrustPrivately(), 'a private mount namespace (unshare)'],
].find(([present]) => !present);
// Making the private mount namespace needs root, as CI runs; without it the test is skipped.
const runs = process.getuid?.() === 0
  ? needs(!missing, missing?.[1])
  : { skip: 'trusting the fake authority in a private mount namespace needs root' };

const packagePath = '/packages/veraro-zuzova';
// The packages offered: a small executable of this machine, so the restart after an
// installation starts it and it ends at once, marked with its release version as a release
// build marks itself.
const releaseOf = (version) => Buffer.concat([readFileSync('/bin/true'), releaseVersionMarker(version)]);
const newExecutable = releaseOf('0.3.0');


describe('the updater in the real program', runs, () => {
  let dir;
  let server;
  let signingKey;
  let otherKey;
  let shared;

  // A folder with a copy of the program and a data folder of its own.
  function installation(name) {
    const root = join(dir, name);
    mkdirSync(join(root, 'bin'), { recursive: true });
    const executable = join(root, 'bin', 'veraro-zuzova');
    copyFileSync(binary, executable);
    return { executable, dataHome: join(root, 'data'), log: () => updaterLog(join(root, 'data')) };
  }
  // Starts `copy`, trusting the update server's authority unless `trusted` is false, and waits
  // until the page's start-up update flow has ended.
  async function launch(copy, { trusted = true } = {}) {
    const app = await launchApp({
      binary: copy.executable,
      env: { XDG_DATA_HOME: copy.dataHome, TZ: 'Asia/Colombo' },
      wrapper: trusted ? trustingWrapper(server.ca, dir) : [],
    });
    await waitUntil(() => updateFlowEnded(copy.log()), 'the start-up update flow', 30_000);
    return app;
  }
  // Offers `version` with a package: `bytes` served, signed as `signed` (the same bytes by
  // default) with `key`, or with the literal `signature`.
  function offer({ version = '0.3.0', bytes = newExecutable, signed = bytes, key = signingKey, signature,
    url = server.url(packagePath), ...fields } = {}) {
    server.serve(packagePath, bytes);
    server.serve(manifestPath, manifest({ version, url, signature: signature ?? signatureOf(signed, key, dir), ...fields }));
  }
  // The executable and its folder as they are, to compare after an update was refused.
  const snapshot = (copy) => ({ bytes: readFileSync(copy.executable), folder: readdirSync(join(copy.executable, '..')) });

  before(async () => {
    dir = mkdtempSync(join(tmpdir(), 'vz-updater-'));
    server = await startUpdateServer({ dir });
    signingKey = buildSigningKey(binary);
    otherKey = makeSigningKey(dir, 'other');
    shared = installation('shared');
    shared.app = await launch(shared);
  });
  after(async () => {
    await shared?.app?.close();
    await server?.stop();
    if (dir) rmSync(dir, { recursive: true, force: true });
  });

  it('reports to the page what the endpoint offers, as the update flow reads it', async () => {
    // Nothing was served while the program started: its own check found no manifest.
    assert.deepEqual(shared.log().at(-1), {
      event: 'error',
      details: { message: 'the update endpoint answered with status 404' },
    });
    const release = { version: '0.3.0', currentVersion: '0.2.0', date: '2026-07-20T00:00:00Z', body: 'Faster reports\nand fixes' };
    const cases = [
      ['a newer release', () => offer({ notes: release.body }), { value: release }],
      ['a newer release without notes or date', () => offer({ version: 'v0.2.1', notes: null, date: null }),
        { value: { version: 'v0.2.1', currentVersion: '0.2.0', date: null, body: null } }],
      ['the running version', () => offer({ version: '0.2.0' }), { value: null }],
      ['an older version', () => offer({ version: '0.1.9' }), { value: null }],
      ['no manifest', () => server.serve(manifestPath, null), { error: 'the update endpoint answered with status 404' }],
      ['a manifest that is not JSON', () => server.serve(manifestPath, '<html>maintenance</html>'),
        { error: "the release manifest cannot be read: [json.exception.parse_error.101] parse error at line 1, column 1: syntax error while parsing value - invalid literal; last read: '<'" }],
      ['a manifest that is a JSON list', () => server.serve(manifestPath, '[]'), { error: 'the release manifest is not a JSON object' }],
      ['a package on plain http', () => offer({ url: `http://localhost:8443${packagePath}` }),
        { error: `the update package must be served over https: http://localhost:8443${packagePath}` }],
    ];
    for (const [name, arrange, expected] of cases) {
      arrange();
      const answer = await shared.app.invoke('plugin:updater|check');
      if ('error' in expected) {
        assert.deepEqual(answer, { ok: false, error: expected.error, type: 'string' }, name);
      } else if (expected.value === null) {
        assert.deepEqual(answer, { ok: true, value: null }, name);
      } else {
        assert.equal(answer.ok, true, `${name}: ${answer.error}`);
        const { rid, ...rest } = answer.value;
        assert.ok(Number.isInteger(rid), `${name}: rid ${rid}`);
        assert.deepEqual(rest, expected.value, name);
      }
    }
  });

  it('refuses a release whose package does not verify or is no executable, and installs nothing', async () => {
    const cases = [
      ['signed with another key', () => offer({ key: otherKey }),
        'the update was signed with another key than the configured updater key'],
      ['a package changed after it was signed', () => offer({ bytes: Buffer.concat([newExecutable, Buffer.alloc(16)]), signed: newExecutable }),
        'the signature of the update package does not verify'],
      ['a signature that is not minisign', () => offer({ signature: Buffer.from('not a signature').toString('base64') }),
        'the update signature is not a minisign signature'],
      ['a package redirected to plain http', () => offer({ url: server.url(`/redirect-to-http${packagePath}`) }),
        `unable to download the update: only https is allowed: http://localhost:8443${packagePath}`],
      ['a signed package that is no executable', () => offer({ bytes: Buffer.from('#!/bin/sh\necho hello\n') }),
        'the update package is neither an executable nor an archive holding one'],
      // The manifest is not signed: an older signed release under a newer version is refused.
      ['an older signed release offered as a newer version', () => offer({ bytes: releaseOf('0.1.0') }),
        'the update package is release 0.1.0, not the offered 0.3.0'],
      ['this very program offered as a newer version', () => offer({ bytes: readFileSync(binary) }),
        'the update package is release 0.2.0, not the offered 0.3.0'],
      ['a signed executable without its release version', () => offer({ bytes: readFileSync('/bin/true') }),
        'the update package carries no release version'],
    ];
    const before = snapshot(shared);
    for (const [name, arrange, error] of cases) {
      arrange();
      const found = await shared.app.invoke('plugin:updater|check');
      assert.equal(found.value?.version, '0.3.0', `${name}: ${found.error}`);
      const installed = await shared.app.invoke('plugin:updater|download_and_install', { rid: found.value.rid });
      assert.deepEqual(installed, { ok: false, error, type: 'string' }, name);
      assert.deepEqual(snapshot(shared), before, `${name}: the executable and its folder are unchanged`);
    }
  });

  it('does not take an update from a server whose certificate the system does not trust', async () => {
    offer();
    const copy = installation('untrusted');
    const before = snapshot(copy);
    const app = await launch(copy, { trusted: false });
    try {
      const failure = /^unable to reach the update endpoint: .*certificate/i;
      assert.match(copy.log().at(-1).details?.message ?? '', failure);
      const answer = await app.invoke('plugin:updater|check');
      assert.equal(answer.ok, false);
      assert.match(answer.error, failure);
      assert.deepEqual(snapshot(copy), before);
    } finally {
      await app.close();
    }
  });

  it('installs a correctly signed release over itself at start-up and starts it', async () => {
    server.serve(manifestPath, null);
    const copy = installation('installed');
    const mode = statSync(copy.executable).mode;
    const app = await launch(copy);
    try {
      offer();
      // The start-up flow again, now that a release is offered.
      await app.execute('location.reload()');
      await waitUntil(() => copy.log().some(({ event }) => event === 'relaunch_started'), 'the restart', 30_000);
      assert.deepEqual(readFileSync(copy.executable), newExecutable);
      assert.equal(statSync(copy.executable).mode, mode, 'the permission bits are kept');
      assert.deepEqual(readdirSync(join(copy.executable, '..')), ['veraro-zuzova']);
      const lines = copy.log();
      const flow = lines.slice(lines.findIndex(({ event }) => event === 'error') + 1);
      const progress = flow.filter(({ event }) => event === 'download_install_event').map(({ details }) => details);
      assert.deepEqual(flow.filter(({ event }) => event !== 'download_install_event'), [
        { event: 'check_started' },
        { event: 'check_finished', details: { available: true, version: '0.3.0' } },
        { event: 'download_install_started', details: { version: '0.3.0' } },
        { event: 'download_install_finished' },
        { event: 'relaunch_started' },
      ]);
      assert.deepEqual(progress[0], { event: 'Started', data: { contentLength: newExecutable.length } });
      assert.deepEqual(progress.at(-1), { event: 'Finished' });
      assert.equal(progress.slice(1, -1).reduce((sum, { data }) => sum + data.chunkLength, 0), newExecutable.length);
    } finally {
      await app.close();
    }
  });

  it('answers with an error, not a hang, when the endpoint cannot be reached', async () => {
    await server.stop();
    // A listener that takes connections and never says a word, the TLS handshake included.
    const held = [];
    const silent = createServer((socket) => held.push(socket));
    const cases = [
      ['nothing listens', async () => {}, /^unable to reach the update endpoint: .*(Connection refused|Couldn't connect)/i],
      ['a server that never answers', () => new Promise((resolve) => silent.listen(8443, '127.0.0.1', resolve)),
        /^unable to reach the update endpoint: .*timeout/i],
    ];
    try {
      for (const [name, arrange, error] of cases) {
        await arrange();
        const answer = await shared.app.invoke('plugin:updater|check');
        assert.equal(answer.ok, false, name);
        assert.match(answer.error, error, name);
        assert.equal(await shared.app.execute('return 6 * 7'), 42, `${name}: the program goes on`);
      }
    } finally {
      held.forEach((socket) => socket.destroy());
      silent.close();
    }
  });
});
