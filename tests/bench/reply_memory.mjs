// The memory a reply through the HTTP plugin costs in the real program: the rise of the host's
// and of its web process's peak for one reply of 1, 8, 32 and 64 MiB and for three of 32 MiB at
// once (each the median of `runs`), then the host's resident size after eight replies of 32 MiB
// and 30 s idle, against its size before them. Serves the replies on port 8000, so run it inside
// scripts/with-test-env.sh:
//   node tests/bench/reply_memory.mjs <binary> [runs]
import { launchApp } from '../e2e/lib/app.mjs';
import { MiB, processes, readReplies, resident, settle, startByteServer } from '../e2e/lib/reply-memory.mjs';

const binary = process.argv[2] ?? process.env.VZ_APP_BINARY;
const runs = Number(process.argv[3] ?? 3);
const mb = (bytes) => (bytes / MiB).toFixed(0).padStart(5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const server = await startByteServer(8000);
const app = await launchApp({ binary, timeoutMs: 300_000 });
try {
  await app.waitFor('window.__VZ_HOST__ && document.readyState === "complete"', 60_000);
  await readReplies(app, MiB);
  await settle(app, 2000);
  console.log('reply            host peak rise (MiB)   ×N    web peak rise (MiB)   ×N');
  for (const [size, count] of [[1, 1], [8, 1], [32, 1], [64, 1], [32, 3]]) {
    const hosts = [];
    const webs = [];
    for (let i = 0; i < runs; i += 1) {
      const read = await readReplies(app, size * MiB, count);
      if (read.error) throw new Error(`${count} × ${size} MiB: ${read.error}`);
      hosts.push(read.host);
      webs.push(read.web);
      await settle(app, 1000);
    }
    const n = size * MiB * count;
    const label = `${count} × ${size} MiB`.padEnd(16);
    console.log(`${label} ${mb(median(hosts))}                ${(median(hosts) / n).toFixed(1).padStart(4)}  ${mb(median(webs))}                 ${(median(webs) / n).toFixed(1).padStart(4)}`);
  }
  await settle(app, 5000);
  const { host } = processes(app);
  const start = resident(host);
  for (let i = 0; i < 8; i += 1) await readReplies(app, 32 * MiB);
  const busy = resident(host);
  await settle(app, 30_000);
  console.log(`host resident: ${mb(start)} MiB before eight replies of 32 MiB, ${mb(busy)} MiB after them, ${mb(resident(host))} MiB after 30 s idle`);
} finally {
  await app.close();
  await server.close();
}
