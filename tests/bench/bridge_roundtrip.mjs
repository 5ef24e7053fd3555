// Times bridge round trips from the page of the real program: `invoke` of a command that does no
// work, measured inside the page. The page's clock is coarse (WebKit rounds performance.now() to
// about a millisecond), so calls are timed in batches of 10 and each batch gives its mean.
//   node tests/bench/bridge_roundtrip.mjs [calls] [command]
import { launchApp } from '../e2e/lib/app.mjs';

const calls = Number(process.argv[2] ?? 10000);
const command = process.argv[3] ?? 'get_input_activity';
const app = await launchApp({ timeoutMs: 120000 });
try {
  await app.waitFor('window.__VZ_HOST__ && document.readyState === "complete"');
  const result = await app.executeAsync(
    `const [calls, command, done] = arguments;
     (async () => {
       const batch = 10;
       const batches = Math.floor(calls / batch);
       const times = new Float64Array(batches);
       for (let i = 0; i < 200; i += 1) await window.__VZ_HOST__.invoke(command, {}).catch(() => {});
       const start = performance.now();
       for (let b = 0; b < batches; b += 1) {
         const t0 = performance.now();
         for (let i = 0; i < batch; i += 1) await window.__VZ_HOST__.invoke(command, {}).catch(() => {});
         times[b] = (performance.now() - t0) / batch;
       }
       const mean = (performance.now() - start) / (batches * batch);
       times.sort();
       done({ mean, median: times[Math.floor(batches / 2)], p99: times[Math.floor(batches * 0.99)], max: times[batches - 1] });
     })();`,
    calls,
    command,
  );
  console.log(
    `bridge round trip (${command}, ${calls} calls): mean ${result.mean.toFixed(3)} ms, ` +
      `median of 10-call batches ${result.median.toFixed(3)} ms, ` +
      `p99 ${result.p99.toFixed(3)} ms, max ${result.max.toFixed(3)} ms`,
  );
} finally {
  await app.close();
}
