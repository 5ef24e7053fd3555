// The cost of the biometric connector in the real program, against the fake backend (port 8000)
// and the fake terminal server (port 81 of the loopback address: run as root):
// 1. a synchronisation of 19,900 transactions (199 full pages of 100) by "Sync Now": its time,
//    and the growth of the web process's proportional set size (PSS) over the run;
// 2. the idle cost of the mounted, connected module (its 30 s refreshes, no automatic runs):
//    CPU of the program and its WebKit processes as a share of one core over the minutes given.
//   scripts/with-test-env.sh node tests/bench/biometric_sync.mjs <binary> [idle-minutes]
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { launchApp } from '../e2e/lib/app.mjs';
import { clickModuleButton, clickView, openBiometricTab, signInHr } from '../e2e/lib/biometric-app.mjs';
import { pageText } from '../e2e/lib/employee-app.mjs';
import { descendants } from '../e2e/lib/procfs.mjs';
import { startBackend } from '../fakes/backend.mjs';
import { makeTransactions, seedData, startTerminalServer } from '../fakes/terminal-server.mjs';

const binary = process.argv[2] ?? process.env.VZ_APP_BINARY;
const idleMinutes = Number(process.argv[3] ?? 5);
const ticksPerSecond = 100; // Linux USER_HZ
const transactions = 19_900;

const read = (pid, file) => {
  try {
    return readFileSync(`/proc/${pid}/${file}`, 'utf8');
  } catch {
    return '';
  }
};
const pssKb = (pid) => Number(/^Pss:\s+(\d+) kB/m.exec(read(pid, 'smaps_rollup'))?.[1] ?? 0);
const comm = (pid) => read(pid, 'comm').trim();
function cpuTicks(pid) {
  const stat = read(pid, 'stat');
  if (!stat) return 0;
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return Number(fields[11]) + Number(fields[12]);
}

const backend = await startBackend({ port: 8000 });
const terminal = await startTerminalServer({ port: 81 });
const data = seedData();
terminal.setData({ transactions: makeTransactions({ count: transactions, employees: data.employees, date: '2026-07-12' }) });
backend.state.biometric.settings.page_size = 100;
backend.state.biometric.settings.auto_sync_enabled = false;

const home = mkdtempSync(join(tmpdir(), 'vz-bio-bench-'));
const app = await launchApp({ binary, env: { XDG_DATA_HOME: join(home, 'data'), TZ: 'Asia/Colombo' }, timeoutMs: 120_000 });
try {
  await signInHr(app);
  await openBiometricTab(app);
  await clickView(app, 'Connection & Sync');
  // This session only: the benchmark leaves nothing in the keyring.
  await app.execute(`document.querySelector('.bio input[aria-label="Always connect on this HR computer"]').click();`);
  await app.sendKeys(await app.findElement('.bio input[autocomplete="current-password"]'), 'Passw0rd!');
  await clickModuleButton(app, 'Connect This Session');
  // The run after the connection imports everything; the measured run reads and sends it all again.
  for (let i = 0; i < 1200 && backend.state.biometric.snapshots.length < 1; i += 1) await sleep(100);
  await app.waitFor(`[...document.querySelectorAll('.bio button')].some((b) => b.textContent === 'Sync Now' && !b.disabled)`, 120_000);
  await sleep(5_000);

  const pid = app.pid();
  const web = descendants(pid).filter((p) => comm(p).startsWith('WebKitWebProces'));
  const webPss = () => web.reduce((sum, p) => sum + pssKb(p), 0);
  const pssBefore = webPss();
  let pssPeak = pssBefore;
  let sampling = true;
  const sampler = (async () => {
    while (sampling) {
      pssPeak = Math.max(pssPeak, webPss());
      await sleep(100);
    }
  })();
  const pagesBefore = terminal.requests().length;
  const started = Date.now();
  await clickModuleButton(app, 'Sync Now');
  await app.waitFor(pageText('Imported 0 new punch(es).'), 120_000);
  const seconds = (Date.now() - started) / 1000;
  sampling = false;
  await sampler;
  const pssAfter = webPss();
  const snapshot = backend.state.biometric.snapshots.at(-1);
  const pages = terminal.requests().slice(pagesBefore).filter((r) => r.path === '/iclock/api/transactions/').length;
  console.log(
    `sync of ${snapshot.transactions.length} transactions (${pages} pages): ${seconds.toFixed(2)} s; ` +
      `web process PSS ${(pssBefore / 1024).toFixed(1)} MB before, peak ${(pssPeak / 1024).toFixed(1)} MB ` +
      `(growth ${((pssPeak - pssBefore) / 1024).toFixed(1)} MB), ${(pssAfter / 1024).toFixed(1)} MB after`,
  );

  // Idle: the module stays mounted and connected on its tab; only the 30 s refreshes run.
  await sleep(10_000);
  const all = descendants(pid);
  const start = new Map(all.map((p) => [p, cpuTicks(p)]));
  const refreshesBefore = backend.requests().filter((r) => r.path === '/biometric/overview').length;
  const idleStarted = Date.now();
  await sleep(idleMinutes * 60_000);
  const elapsed = (Date.now() - idleStarted) / 1000;
  let ticks = 0;
  for (const p of descendants(pid)) {
    const used = cpuTicks(p) - (start.get(p) ?? 0);
    ticks += used;
    console.log(`${String(p).padStart(7)} ${comm(p).padEnd(22)} CPU ${((used / ticksPerSecond / elapsed) * 100).toFixed(3)} %`);
  }
  const refreshes = backend.requests().filter((r) => r.path === '/biometric/overview').length - refreshesBefore;
  console.log(
    `idle ${(elapsed / 60).toFixed(1)} min with the module mounted and connected: CPU ${((ticks / ticksPerSecond / elapsed) * 100).toFixed(3)} % of one core ` +
      `(all processes); ${refreshes} overview refreshes`,
  );
} finally {
  await app.close();
  await terminal.close();
  await backend.close();
}
