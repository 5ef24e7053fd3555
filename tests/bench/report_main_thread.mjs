// A large progress report saved in the real program while the page keeps asking the host for
// something small: how long the save takes (its round trip through the bridge) and how long the
// small command (get_idle_time, every 50 ms) waits at the most meanwhile, the last one asked
// before the save's answer included: how long the main thread is held. Run on a test display:
//   scripts/with-test-env.sh node tests/bench/report_main_thread.mjs <binary> [rows] [runs] [pause-ms]
import { rmSync } from 'node:fs';
import { loadavg } from 'node:os';
import { launchApp } from '../e2e/lib/app.mjs';
import { reportHome } from '../e2e/lib/hr-app.mjs';

const binary = process.argv[2] ?? process.env.VZ_APP_BINARY;
const rows = Number(process.argv[3] ?? 300_000);
const runs = Number(process.argv[4] ?? 3);
// The pause between two small commands; a long one leaves the save nearly alone, for its own time.
const pauseMs = Number(process.argv[5] ?? 50);

// In the page: the payload built, the save sent, and get_idle_time asked every 50 ms until the
// save's answer; the longest of those round trips while the save was under way.
const saveWhileAsking = `
  const [rows, pauseMs, done] = [arguments[0], arguments[1], arguments[arguments.length - 1]];
  const host = window.__VZ_HOST__;
  const employees = Array.from({ length: rows }, (_, i) => ({
    id: i + 1, name: 'Employee Jos\\u00e9 ' + (i + 1), email: 'employee' + (i + 1) + '@example.com',
    role: 'Software Engineer', worked: '152h 30m', missing: '7h 30m', idle: '4h 05m', productivity: '93.4%',
  }));
  const payload = {
    filename: 'main-thread-bench', generated_date: '12 May 2026', generated_time: '9:41 AM',
    period: '1 May 2026 - 31 May 2026',
    top_employees: [{ label: '1. Employee 1', value: '99%' }], employees,
  };
  const start = performance.now();
  let saved = false;
  const save = host.invoke('save_hr_report_pdf', { payload }).then(
    () => { saved = true; return performance.now() - start; },
    (error) => { saved = true; throw error; });
  const waits = [];
  // The last call asked before the save's answer counts too, however long after it it returns.
  const asking = (async () => {
    while (!saved) {
      const asked = performance.now();
      await host.invoke('get_idle_time');
      waits.push(performance.now() - asked);
      await new Promise((resolve) => { setTimeout(resolve, pauseMs); save.finally(resolve); });
    }
  })();
  save.then(async (ms) => {
    await asking;
    done({ ms, longest: Math.max(0, ...waits), asked: waits.length });
  }, (error) => done({ error: String(error) }));`;

const place = reportHome('vz-report-main-thread-');
const app = await launchApp({ binary, env: place.env, timeoutMs: 300_000 });
try {
  console.log(`${rows} rows, ${runs} runs, a small command every ${pauseMs} ms; load average ${loadavg()[0].toFixed(1)}`);
  console.log('run   save (ms)   longest get_idle_time wait (ms)   answers meanwhile');
  for (let run = 1; run <= runs; run += 1) {
    const result = await app.executeAsync(saveWhileAsking, rows, pauseMs);
    if (result.error) throw new Error(`the save failed: ${result.error}`);
    console.log(`${String(run).padEnd(4)}  ${result.ms.toFixed(0).padStart(9)}   ${result.longest.toFixed(0).padStart(31)}   ${result.asked}`);
  }
} finally {
  await app.close();
  rmSync(place.home, { recursive: true, force: true });
}
