// What slow peers of the HTTP plugin hold up in the real program: with 8 transfers trickling
// 2 bytes a second on the backend's scope, and then on the terminal server's, how long a small
// backend fetch, a 300 KiB bridge message, a 3-row report save and the updater's check take to be
// answered (median and worst of the runs). Each slow transfer lasts `slow-seconds` (30 by
// default); a call still unanswered after 90 s counts as 90 s. Serves port 8000 and port 81 of
// the loopback address, so it runs as root on a test display:
//   scripts/with-test-env.sh node tests/bench/slow_peers.mjs <binary> [runs] [slow-seconds] [--before OTHER-BINARY]
import { rmSync } from 'node:fs';
import { loadavg } from 'node:os';
import { setTimeout as sleep } from 'node:timers/promises';
import { launchApp } from '../e2e/lib/app.mjs';
import { reportHome } from '../e2e/lib/hr-app.mjs';
import { cancelSlowFetches, probe, startSlowFetches, startSlowPeer, until } from '../e2e/lib/slow-peers.mjs';

const args = process.argv.slice(2);
const beforeAt = args.indexOf('--before');
const beforeBinary = beforeAt >= 0 ? args.splice(beforeAt, 2)[1] : undefined;
const binary = args[0] ?? process.env.VZ_APP_BINARY;
const runs = Number(args[1] ?? 3);
const slowSeconds = Number(args[2] ?? 30);
const slowCount = 8;
const waitMs = 90_000;
const probes = ['fetch', 'message', 'report', 'updater'];
const labels = { fetch: 'small backend fetch', message: '300 KiB message', report: '3-row report save', updater: 'updater check' };

const peers = { backend: await startSlowPeer({ port: 8000 }), terminal: await startSlowPeer({ port: 81 }) };

async function measure(program) {
  const place = reportHome('vz-slow-peers-bench-');
  const app = await launchApp({ binary: program, env: place.env, timeoutMs: 180_000 });
  const times = {};
  try {
    await app.waitFor('window.__VZ_HOST__ && document.readyState === "complete"', 60_000);
    for (const scope of ['backend', 'terminal']) {
      times[scope] = Object.fromEntries(probes.map((name) => [name, []]));
      for (let run = 0; run < runs; run += 1) {
        const peer = peers[scope];
        await startSlowFetches(app, scope, slowCount, slowSeconds);
        await until(() => peer.trickling() >= slowCount, 30_000);
        const results = await probe(app, waitMs);
        for (const name of probes) times[scope][name].push(results[name]?.ms ?? waitMs);
        // What is left of the slow transfers goes before the next run.
        await cancelSlowFetches(app, slowCount);
        await until(() => peer.trickling() === 0, waitMs);
        await sleep(500);
      }
    }
  } finally {
    await app.close();
    rmSync(place.home, { recursive: true, force: true });
  }
  return times;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const cell = (values) => `${median(values).toFixed(0)} / ${Math.max(...values).toFixed(0)}`;

try {
  console.log(`${slowCount} slow transfers of ${slowSeconds} s at 2 bytes/s, ${runs} runs; load average ${loadavg()[0].toFixed(1)}`);
  const builds = [['this build', binary]];
  if (beforeBinary) builds.unshift(['before', beforeBinary]);
  const figures = [];
  for (const [name, program] of builds) figures.push([name, await measure(program)]);
  console.log(`answered after (ms, median / worst)`);
  console.log(['scope', 'call', ...figures.map(([name]) => name)].map((t) => t.padEnd(22)).join(''));
  for (const scope of ['backend', 'terminal']) {
    for (const name of probes) {
      console.log([scope, labels[name], ...figures.map(([, t]) => cell(t[scope][name]))].map((t) => t.padEnd(22)).join(''));
    }
  }
  console.log(`load average at the end ${loadavg()[0].toFixed(1)}`);
} finally {
  await peers.backend.close();
  await peers.terminal.close();
}
