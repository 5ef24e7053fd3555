// Kept records that no run of the program made, in the real program: the web view's storage of an
// earlier version and the host's kept-records file hold null, numbers, texts, a 999,999,999 s
// segment, an idle-flagged one and an open one "closed" at 10^12 ms beside one sound segment.
// Start Tracking still starts and stops tracked time, the sound segment is delivered, and nothing
// longer than its session reaches the backend.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { launchApp } from './lib/app.mjs';
import { waitUntil } from './lib/browser.mjs';
import { needs } from './lib/tool-needs.mjs';
import { clickButton, pageText, signInEmployee, startTrackingInApp, stopTrackingInApp } from './lib/employee-app.mjs';
import { settled, writeKept } from './lib/tracked-record.mjs';
import { startBackend } from '../fakes/backend.mjs';

const employee = 'employee@veraro.test';

test('a kept list of null, numbers and a 999,999,999 s segment leaves Start Tracking working and sends nothing longer than the session', needs(process.env.VZ_APP_BINARY, 'VZ_APP_BINARY (the program under test)'), async (t) => {
  const backend = await startBackend({ port: 8000 });
  backend.state.findUser(employee).screenshots_enabled = false;
  // A session of 10 minutes that ended a minute ago: the one the kept records name.
  const now = Date.now();
  const earlier = backend.state.addTrackingSession(employee, {
    check_in: new Date(now - 660_000).toISOString(),
    check_out: new Date(now - 60_000).toISOString(),
    total_seconds: 600,
  });
  const home = mkdtempSync(join(tmpdir(), 'vz-kept-garbage-'));
  const dataHome = join(home, 'data');
  const segment = (title, seconds, more = {}) => ({
    session_id: earlier.id, app_name: 'Ledger', window_title: title, duration_seconds: seconds, is_idle: false, ...more,
  });
  writeKept(dataHome, employee, [
    { id: 'a', record: null },
    { id: 'b', record: 5 },
    { id: 'c', record: 'text' },
    { id: 'd', record: { kind: 'segment', ...segment('Huge kept', 999_999_999), open: false, tried: null } },
    { id: 'e', record: { kind: 'segment', ...segment('Kept idle', 40, { is_idle: true }), open: false, tried: null } },
    { id: 'f', record: { kind: 'shot', session_id: earlier.id, image_path: 42, tried: null } },
    { id: 'g', record: { kind: 'segment', ...segment('Sound kept', 30), open: false, tried: null } },
  ]);
  const app = await launchApp({ env: { XDG_DATA_HOME: dataHome, TZ: 'Asia/Colombo' } });
  try {
    await app.waitFor(`${pageText('I Accept')} || ${pageText('System Authentication')}`, 20_000);
    if (await app.execute(`return ${pageText('I Accept')};`)) await clickButton(app, 'I Accept');
    await app.waitFor(pageText('System Authentication'), 15_000);
    // What an earlier version kept in the web view's storage.
    await app.execute(`
      localStorage.setItem(arguments[0], JSON.stringify([null, 5, 'text', { session_id: arguments[2] }]));
      localStorage.setItem(arguments[1], JSON.stringify([null, 7, {
        segments: [null, 3, arguments[3], arguments[4]],
        open: { session_id: arguments[2], app_name: 'Ledger', window_title: 'Open forever', started_at_ms: 0, last_sample_ms: 1e12 },
      }]));`,
    `veraroZuzovaPending:screenshots:${employee}`, `veraroZuzovaPending:activity:${employee}`, earlier.id,
    segment('Huge legacy', 999_999_999), segment('Legacy idle', 50, { is_idle: true }));

    await signInEmployee(app);
    await startTrackingInApp(app);
    const session = backend.state.tracking.sessions.at(-1);
    assert.notEqual(session.id, earlier.id, 'Start Tracking opened a session');
    assert.equal(session.is_active, true);
    await sleep(12_000);
    await stopTrackingInApp(app);
    await waitUntil(() => !session.is_active, 'the session closed by Stop Tracking', 15_000);
    const delivered = await settled(dataHome, employee, 60_000);

    const sessions = new Map(backend.state.tracking.sessions.map((s) => [s.id, s]));
    const tooLong = backend.state.tracking.activities.filter((a) => a.duration_seconds > (sessions.get(a.session_id)?.total_seconds ?? 0));
    t.diagnostic(`stored: ${backend.state.tracking.activities.map((a) => `${a.window_title || a.app_name} ${a.duration_seconds} s (session ${a.session_id})`).join(', ')}`);
    assert.deepEqual(tooLong.map((a) => `${a.window_title} ${a.duration_seconds} s`), [], 'longer than its session');
    assert.ok(!backend.state.tracking.activities.some((a) => /idle/i.test(a.window_title)), 'an idle-flagged segment was sent');
    assert.equal(backend.state.tracking.activities.filter((a) => a.window_title === 'Sound kept').length, 1, 'the sound kept segment, once');
    assert.ok(delivered, 'the program still keeps records a minute after the stop');
  } finally {
    await app.close();
    await backend.close();
  }
});
