// One fault run against the real program, and what was tracked beside what the backend holds,
// session by session. Two windows take turns in front every 20 s while tracking; the backend
// answers 500 for 40 s, hangs 80 s (storing what it held, unanswered), the machine sleeps 60 s
// (the program and its WebKit processes stopped), the program is killed and started again, and one
// screenshot registration is refused for good. Screenshots come every few seconds (the test
// tree's sleep shim).
//   scripts/with-test-env.sh node tests/bench/record_fault_run.mjs build/test-app/veraro-zuzova
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { launchApp } from '../e2e/lib/app.mjs';
import { waitUntil } from '../e2e/lib/browser.mjs';
import { descendants } from '../e2e/lib/procfs.mjs';
import { screenshotRoadEnv, startMediaHost } from '../e2e/lib/media-host.mjs';
import { activate, consoleReady, otherWindow, signInEmployee, startTrackingInApp, stopTrackingInApp } from '../e2e/lib/employee-app.mjs';
import { activitiesOf, keptEntries, retitle } from '../e2e/lib/tracked-record.mjs';
import { startBackend } from '../fakes/backend.mjs';

const binary = process.argv[2] ?? process.env.VZ_APP_BINARY;
const SECRET = 'RunSecret0123456789abcdefgh';
const employee = 'employee@veraro.test';
const work = mkdtempSync(join(tmpdir(), 'vz-fault-run-'));
const dataHome = join(work, 'data');
const backend = await startBackend({ port: 8000 });
const media = await startMediaHost({ secret: SECRET, certDir: work });
const env = { ...screenshotRoadEnv({ media, secret: SECRET, work }), XDG_DATA_HOME: dataHome };
const windows = [await otherWindow('Ledger A'), await otherWindow('Ledger B')];
const tracked = []; // { sessionId, from, to, end }
let stretch = 0;
let app = null;

const log = (text) => console.log(`${new Date().toISOString().slice(11, 19)} ${text}`);
// Keeps the two windows taking turns for `ms`.
async function work20(ms) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    stretch += 1;
    const window = windows[stretch % 2];
    await retitle(window.id, `Ledger stretch ${stretch}`);
    await activate(window.id);
    await sleep(Math.min(20_000, Math.max(0, until - Date.now())));
  }
}
async function start() {
  await startTrackingInApp(app);
  tracked.push({ sessionId: backend.state.tracking.sessions.at(-1).id, from: Date.now(), to: null, end: '' });
}
const stopNoted = (end) => Object.assign(tracked.at(-1), { to: Date.now(), end });

try {
  app = await launchApp({ binary, env });
  await signInEmployee(app, { remember: true });
  await start();
  await work20(40_000);
  log('backend answers 500 to every tracking request for 40 s');
  backend.fail({ path: '/tracking/*', status: 500 });
  await work20(40_000);
  backend.clearFailures();
  await work20(30_000);
  log('backend holds every tracking request for 80 s, then stores them unanswered');
  backend.hang({ path: '/tracking/*', seconds: 80 });
  await work20(100_000);
  log('the machine sleeps 60 s');
  const stopped = descendants(app.pid());
  for (const pid of stopped) process.kill(pid, 'SIGSTOP');
  await sleep(60_000);
  for (const pid of stopped) process.kill(pid, 'SIGCONT');
  await work20(40_000);
  log('the program is killed and started again');
  process.kill(app.pid(), 'SIGKILL');
  stopNoted('killed');
  await app.close();
  app = await launchApp({ binary, env });
  await consoleReady(app);
  await start();
  await waitUntil(() => backend.state.tracking.screenshots.some((s) => s.session_id === tracked.at(-1).sessionId), 'a shot of the new session', 60_000);
  // The next upload is held until its registration is refused for good.
  const before = (await media.uploads()).length;
  await media.setMode('held');
  await waitUntil(async () => (await media.uploads()).length > before, 'the next upload', 60_000);
  const refused = (await media.uploads()).at(-1).values.public_id;
  log(`one registration refused for good (${refused})`);
  backend.fail({ path: '/tracking/screenshot', bodyIncludes: refused, status: 500 });
  await media.setMode('ok');
  await media.release();
  await work20(60_000);
  await stopTrackingInApp(app);
  stopNoted('stopped');
  log('waiting until the program keeps nothing more but the refused registration (or 3 minutes)');
  const onlyRefused = () => {
    const entries = keptEntries(dataHome, employee);
    return entries !== null && entries.every((e) => JSON.stringify(e.record).includes(refused));
  };
  await waitUntil(onlyRefused, 'the kept records delivered', 180_000).catch(() => {});
  const delivered = onlyRefused();
  await sleep(5_000);

  const uploads = await media.uploads();
  console.log('\nsession | tracked | its end | backend counts | activity stored (segments, twice) | shots uploaded | registered (twice) | idle periods');
  for (const t of tracked) {
    const session = backend.state.tracking.sessions.find((s) => s.id === t.sessionId);
    const activities = activitiesOf(backend, t.sessionId);
    const seconds = activities.reduce((sum, a) => sum + a.duration_seconds, 0);
    const titles = activities.map((a) => a.window_title).filter((w) => w.startsWith('Ledger stretch'));
    const twice = titles.length - new Set(titles).size;
    const shotsUp = uploads.filter((u) => !u.problem && u.values.public_id && Number(u.values.public_id.split('_')[1]) >= t.from && Number(u.values.public_id.split('_')[1]) <= t.to).length;
    const shots = backend.state.tracking.screenshots.filter((s) => s.session_id === t.sessionId).map((s) => s.image_path);
    const idle = backend.state.tracking.idlePeriods.filter((p) => p.session_id === t.sessionId).length;
    console.log([
      t.sessionId,
      `${Math.round((t.to - t.from) / 1000)} s`,
      t.end,
      session.is_active ? 'still open' : `${session.total_seconds} s`,
      `${seconds} s (${activities.length}, ${twice})`,
      shotsUp,
      `${shots.length} (${shots.length - new Set(shots).size})`,
      idle,
    ].join(' | '));
  }
  const refusedSent = backend.requests().filter((r) => r.path === '/tracking/screenshot' && JSON.stringify(r.body).includes(refused)).length;
  const refusedKept = (keptEntries(dataHome, employee) ?? []).some((e) => JSON.stringify(e.record).includes(refused));
  console.log(`\nthe registration refused for good: sent ${refusedSent} times, ${refusedKept ? 'still kept' : 'not kept'}; ` +
    `registered ${backend.state.tracking.screenshots.filter((s) => s.image_path.includes(refused)).length} times`);
  console.log(`everything else delivered: ${delivered ? 'yes' : `no, still kept: ${(keptEntries(dataHome, employee) ?? []).length} entries`}`);
} finally {
  for (const window of windows) window.close();
  await app?.close();
  await media.stop();
  await backend.close();
}
