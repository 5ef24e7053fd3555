// A screenshot whose upload is under way when the employee signs out and an HR user with the
// employee's console signs in and starts tracking, in the real program: the media host holds the
// upload until the second session runs, then answers. The shot is the employee's: never
// registered under the HR user's session, it is registered under the session it was taken in or
// kept for its own user.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { launchApp } from './lib/app.mjs';
import { waitUntil } from './lib/browser.mjs';
import { needs } from './lib/tool-needs.mjs';
import { screenshotRoadEnv, startMediaHost } from './lib/media-host.mjs';
import { signInEmployee, startTrackingInApp } from './lib/employee-app.mjs';
import { keptEntries, signOutInApp } from './lib/tracked-record.mjs';
import { startBackend } from '../fakes/backend.mjs';

const SECRET = 'RunSecret0123456789abcdefgh';
const first = 'employee@veraro.test';
const second = 'lead@veraro.test';

test('a shot in flight across a sign-out and another user\'s sign-in is not registered under the second user', needs(process.env.VZ_APP_BINARY, 'VZ_APP_BINARY (the program under test)'), async (t) => {
  const work = mkdtempSync(join(tmpdir(), 'vz-shot-sign-out-'));
  const backend = await startBackend({ port: 8000 });
  const media = await startMediaHost({ secret: SECRET, certDir: work });
  const dataHome = join(work, 'data');
  const app = await launchApp({ env: { ...screenshotRoadEnv({ media, secret: SECRET, work }), XDG_DATA_HOME: dataHome } });
  try {
    await media.setMode('held');
    await signInEmployee(app, { email: first });
    await startTrackingInApp(app);
    const firstSession = backend.state.tracking.sessions.at(-1);
    await waitUntil(async () => (await media.uploads()).length > 0, 'an upload under way', 60_000);
    const [held] = await media.uploads();

    await signOutInApp(app);
    await signInEmployee(app, { email: second, hr: true });
    await startTrackingInApp(app);
    const secondSession = backend.state.tracking.sessions.at(-1);
    assert.notEqual(secondSession.id, firstSession.id);
    // The media host keeps the held upload under way (two bytes every half second) until released.
    await media.setMode('ok');
    const { released } = await media.release();
    assert.equal(released, 1, 'the held upload was still under way when the second session began');

    const url = (s) => s.image_path.includes(held.values.public_id);
    const kept = () => (keptEntries(dataHome, first) ?? []).some((e) => JSON.stringify(e.record ?? null).includes(held.values.public_id));
    await waitUntil(() => backend.state.tracking.screenshots.some(url) || kept(), 'the held shot registered or kept', 120_000).catch(() => {});
    // Give a wrong registration the time to arrive as well.
    await sleep(5_000);
    const stored = backend.state.tracking.screenshots.filter(url);
    t.diagnostic(`the held shot: ${stored.map((s) => `registered under session ${s.session_id}`).join(', ') || 'not registered'}${kept() ? ', kept for its user' : ''} (first session ${firstSession.id}, second ${secondSession.id})`);
    assert.ok(!stored.some((s) => s.session_id === secondSession.id), 'registered under the second user\'s session');
    assert.ok(stored.some((s) => s.session_id === firstSession.id) || kept(), 'the shot was neither registered under its session nor kept for its user');
  } finally {
    await app.close();
    await media.stop();
    await backend.close();
  }
});
