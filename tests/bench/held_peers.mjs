// What peers that hold requests cost the real program, in whole runs (median and worst of the
// runs, each scenario in a launch of its own):
// - held checks: with 8 updater checks held by an update server trickling one byte every 0.5 s,
//   how long a 300 KiB message, the idle time, the clearing of the saved session and a small
//   backend fetch take to be answered;
// - burst: 2,000 requests (half with bodies of 1 MiB) sent past the backend's 32 slots held by
//   slow transfers, which end once the host has taken them in: the time until every one is
//   answered or refused, how many were refused, and what the host holds 30 s later over before;
// - reload: with slow transfers on every slot of both scopes, the new page's first request on each;
// - lone surrogate: the save of a report listing an employee "Amal \ud83d", through the HR console.
// A call unanswered after `wait` seconds (30 by default) counts as that. Serves ports 8000, 81
// and 8443 of the loopback address and trusts the update server in a private mount namespace,
// so it runs as root on a test display:
//   scripts/with-test-env.sh node tests/bench/held_peers.mjs <binary> [runs] [wait] [--before OTHER-BINARY]
import { mkdtempSync, rmSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import { launchApp } from '../e2e/lib/app.mjs';
import { clickButton, pageText } from '../e2e/lib/employee-app.mjs';
import { burst, everydayCalls, reloadPage, startTricklingUpdateServer, startUnnamedSlow, startUpdaterChecks, timedCalls } from '../e2e/lib/held-peers.mjs';
import { openReportsTab, reportHome, signInHr, startHrProgram } from '../e2e/lib/hr-app.mjs';
import { MiB, processes, resident, settle } from '../e2e/lib/reply-memory.mjs';
import { startSlowFetches, startSlowPeer, until } from '../e2e/lib/slow-peers.mjs';
import { trustingWrapper } from '../e2e/lib/update-server.mjs';

const args = process.argv.slice(2);
const beforeAt = args.indexOf('--before');
const beforeBinary = beforeAt >= 0 ? args.splice(beforeAt, 2)[1] : undefined;
const binary = args[0] ?? process.env.VZ_APP_BINARY;
const runs = Number(args[1] ?? 3);
const waitMs = Number(args[2] ?? 30) * 1000;
const checks = 8;
const answeredMs = (result) => result?.ms ?? waitMs;

async function withProgram(program, options, body) {
  const place = reportHome('vz-held-peers-bench-');
  const app = await launchApp({ binary: program, env: place.env, timeoutMs: 300_000, ...options });
  try {
    await app.waitFor('window.__VZ_HOST__ && document.readyState === "complete"', 60_000);
    return await body(app);
  } catch (error) {
    console.error(`${program}: ${error.message}\n${app.output().slice(-3000)}`);
    throw error;
  } finally {
    await app.close();
    rmSync(place.home, { recursive: true, force: true });
  }
}

async function heldChecks(program) {
  const dir = mkdtempSync(join('/tmp', 'vz-held-peers-bench-'));
  const updates = await startTricklingUpdateServer({ dir });
  const backend = await startSlowPeer({ port: 8000 });
  const times = Object.fromEntries(Object.keys(everydayCalls).map((name) => [name, []]));
  try {
    await withProgram(program, { wrapper: trustingWrapper(updates.ca, dir) }, async (app) => {
      for (let run = 0; run < runs; run += 1) {
        await startUpdaterChecks(app, checks);
        await until(() => updates.trickling() >= checks, 30_000);
        const results = await timedCalls(app, everydayCalls, waitMs);
        for (const name of Object.keys(everydayCalls)) times[name].push(answeredMs(results[name]));
        updates.endAll();
        await app.waitFor(`window.__vzChecks === ${checks}`, 120_000).catch(() => {});
        // What still waits behind the checks is answered before the next run.
        await timedCalls(app, {}, 120_000);
      }
    });
  } finally {
    await updates.close();
    await backend.close();
    rmSync(dir, { recursive: true, force: true });
  }
  return times;
}

async function burstRuns(program) {
  const backend = await startSlowPeer({ port: 8000 });
  const figures = { ms: [], refused: [], heldMB: [] };
  try {
    await withProgram(program, {}, async (app) => {
      const { host } = processes(app);
      await burst(app, { small: 4, large: 4, largeBytes: MiB, waitMs: 30_000 });
      await settle(app, 2000);
      const start = resident(host);
      for (let run = 0; run < runs; run += 1) {
        await startSlowFetches(app, 'backend', 32);
        await until(() => backend.trickling() === 32, 30_000);
        const { counts, ms } = await burst(app, { small: 1000, large: 1000, largeBytes: MiB, cancelSlow: 32, waitMs: 300_000 });
        figures.ms.push(ms);
        figures.refused.push(Object.entries(counts).filter(([kind]) => kind !== 'ok').reduce((sum, [, n]) => sum + n, 0));
        await settle(app, 30_000);
        figures.heldMB.push((resident(host) - start) / 1e6);
      }
    });
  } finally {
    await backend.close();
  }
  return figures;
}

async function reloads(program) {
  const peers = { backend: await startSlowPeer({ port: 8000 }), terminal: await startSlowPeer({ port: 81 }) };
  const times = { backend: [], terminal: [] };
  const base = { backend: 'http://localhost:8000', terminal: 'http://127.0.0.1:81' };
  try {
    await withProgram(program, {}, async (app) => {
      for (let run = 0; run < runs; run += 1) {
        await startUnnamedSlow(app, `${base.backend}/slow?seconds=${waitMs / 1000 + 5}`, false, 32);
        await startUnnamedSlow(app, `${base.terminal}/slow?seconds=${waitMs / 1000 + 5}`, true, 8);
        await until(() => peers.backend.trickling() === 32 && peers.terminal.trickling() === 8, 30_000);
        await reloadPage(app);
        const results = await timedCalls(app, {
          backend: ['plugin:http|fetch', { method: 'GET', url: `${base.backend}/small`, headers: [], body: null }],
          terminal: ['plugin:http|fetch', { method: 'GET', url: `${base.terminal}/small`, headers: [], body: null, scope: 'terminal' }],
        }, waitMs);
        for (const scope of ['backend', 'terminal']) times[scope].push(answeredMs(results[scope]));
        await until(() => peers.backend.trickling() + peers.terminal.trickling() === 0, 60_000);
      }
    });
  } finally {
    await peers.backend.close();
    await peers.terminal.close();
  }
  return times;
}

async function loneSurrogate(program) {
  const figures = { ms: [], saved: [] };
  for (let run = 0; run < runs; run += 1) {
    process.env.VZ_APP_BINARY = program;
    const hr = await startHrProgram('vz-lone-surrogate-bench-');
    try {
      hr.backend.state.org.employees[0].name = 'Amal \ud83d';
      hr.backend.state.orgChanged();
      await signInHr(hr.app);
      await openReportsTab(hr.app);
      const start = performance.now();
      await clickButton(hr.app, 'Generate Employee Details PDF');
      const saved = await hr.app.waitFor(pageText('Employee details PDF saved to '), waitMs).then(() => true, () => false);
      figures.ms.push(saved ? performance.now() - start : waitMs);
      figures.saved.push(saved);
    } finally {
      await hr.close();
    }
  }
  return figures;
}

// Of an even number of runs, the lower of the two in the middle.
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];
const cell = (values) => `${median(values).toFixed(0)} / ${Math.max(...values).toFixed(0)}`;

console.log(`${runs} runs, calls unanswered after ${waitMs / 1000} s counted as that; load average ${loadavg()[0].toFixed(1)}`);
const builds = [['this build', binary]];
if (beforeBinary) builds.unshift(['before', beforeBinary]);
const rows = [];
const figures = [];
for (const [name, program] of builds) {
  const held = await heldChecks(program);
  const flood = await burstRuns(program);
  const reload = await reloads(program);
  const surrogate = await loneSurrogate(program);
  figures.push(name);
  const cells = [
    ...Object.keys(everydayCalls).map((call) => [`held checks: ${call} (ms)`, cell(held[call])]),
    ['burst: all answered (ms)', cell(flood.ms)],
    ['burst: refused', cell(flood.refused)],
    ['burst: held after 30 s (MB)', cell(flood.heldMB)],
    ['reload: first backend (ms)', cell(reload.backend)],
    ['reload: first terminal (ms)', cell(reload.terminal)],
    ['"Amal \\ud83d" report (ms)', cell(surrogate.ms)],
    ['"Amal \\ud83d" report saved', `${surrogate.saved.filter(Boolean).length} of ${runs}`],
  ];
  cells.forEach(([label, value], i) => {
    rows[i] ??= [label];
    rows[i].push(value);
  });
}
console.log('median / worst');
console.log(['', ...figures].map((t, i) => t.padEnd(i === 0 ? 34 : 20)).join(''));
for (const row of rows) console.log(row.map((t, i) => t.padEnd(i === 0 ? 34 : 20)).join(''));
console.log(`load average at the end ${loadavg()[0].toFixed(1)}`);
