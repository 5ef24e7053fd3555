// The kept records in the real program: what the page keeps for a user is in an owner-only file
// named by a hash of the user, and a disk that fills up is reported to the page with the
// system's own reason while the file keeps what it held; the employee is told in one line, and
// tracked time still reaches the backend. The records folder is a small tmpfs of
// the program's own mount namespace, so the disk really fills.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from './lib/app.mjs';
import { needs } from './lib/tool-needs.mjs';
import { waitUntil } from './lib/browser.mjs';
import { signInEmployee, startTrackingInApp, stopTrackingInApp } from './lib/employee-app.mjs';
import { startBackend } from '../fakes/backend.mjs';

const mounts = ['unshare', '--mount', '--propagation', 'private', '--'];
const canMount = spawnSync(mounts[0], [...mounts.slice(1), 'true']).status === 0;
const USER = 'employee@veraro.test';

describe('kept records in the program', needs(process.env.VZ_APP_BINARY && canMount, 'VZ_APP_BINARY and a mount namespace'), () => {
  let app;
  let folder;
  let backend;
  before(async () => {
    backend = await startBackend({ port: 8000 });
    backend.state.findUser(USER).screenshots_enabled = false;
    const work = mkdtempSync(join(tmpdir(), 'vz-kept-'));
    const data = join(work, 'data');
    folder = join(data, 'com.rorivovare.verarozuzova', 'kept-records');
    mkdirSync(folder, { recursive: true });
    const wrapper = [...mounts, 'sh', '-c', 'mount -t tmpfs -o size=64k,mode=0755 tmpfs "$0" && exec "$@"', folder];
    app = await launchApp({ env: { XDG_DATA_HOME: data, TZ: 'Asia/Colombo' }, wrapper });
    await app.waitFor('window.__VZ_HOST__ && document.readyState === "complete"');
  });
  after(async () => {
    await app?.close();
    await backend?.close();
  });

  const file = () => join(folder, `${createHash('sha256').update(USER).digest('hex')}.json`);
  // The program's view of the folder: the tmpfs is mounted in its namespace only.
  const inProgram = (path) => `/proc/${app.pid()}/root${path}`;

  it('keeps each entry in an owner-only file named by a hash of the user, and reports a full disk', async () => {
    const put = [{ id: 'seg-1', record: { kind: 'segment', seconds: 20 } }, { id: 'shot-1', record: null }];
    assert.deepEqual(await app.invoke('update_kept_records', { user: USER, put, drop: [] }), { ok: true, value: null });
    assert.deepEqual(await app.invoke('load_kept_records', { user: USER }), { ok: true, value: { entries: put } });
    assert.deepEqual(await app.invoke('load_kept_records', { user: 'hr@veraro.test' }), { ok: true, value: { entries: [] } });

    const stored = inProgram(file());
    assert.equal(statSync(stored).mode & 0o777, 0o600);
    assert.equal(statSync(inProgram(folder)).mode & 0o777, 0o700, 'the folder is narrowed to its owner');
    assert.deepEqual(readdirSync(inProgram(folder)), [file().split('/').at(-1)]);
    const before = readFileSync(stored, 'utf8');

    const full = await app.invoke('update_kept_records', {
      user: USER, put: [{ id: 'big', record: 'x'.repeat(200 * 1024) }], drop: ['seg-1'],
    });
    assert.deepEqual(full, {
      ok: false,
      error: 'The kept records could not be saved: No space left on device (os error 28)',
      type: 'string',
    });
    assert.equal(readFileSync(stored, 'utf8'), before, 'the file holds what it held');
    assert.deepEqual(readdirSync(inProgram(folder)).length, 1, 'no temporary file is left');
    assert.deepEqual(await app.invoke('load_kept_records', { user: USER }), { ok: true, value: { entries: put } });
  });

  it('tells the employee in one line that records cannot be kept, and still delivers them', async () => {
    // The disk fills up.
    try {
      writeFileSync(inProgram(join(folder, 'filler')), Buffer.alloc(128 * 1024));
    } catch (error) {
      assert.equal(error.code, 'ENOSPC');
    }
    await signInEmployee(app);
    await startTrackingInApp(app);
    const session = backend.state.tracking.sessions.at(-1);
    await app.waitFor(`document.body.innerText.includes('cannot be saved on this computer')`, 30_000);
    const shown = await app.execute(`return document.body.innerText`);
    assert.equal(shown.split('cannot be saved on this computer').length - 1, 1, 'said once');
    assert.ok(shown.includes('No space left on device'), 'the reason is shown');
    await stopTrackingInApp(app);
    await waitUntil(() => !session.is_active, 'the session stopped from memory', 30_000);
  });
});
