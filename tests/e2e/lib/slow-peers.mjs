// Slow peers of the real program's HTTP plugin and what the page asks meanwhile. A server on the
// backend's address (port 8000) or the terminal server's (port 81 of the loopback address)
// answers /slow?seconds=S with a body of 2 × S bytes sent 2 bytes a second (S is an hour when not
// given), /small at once and /bytes/N with N bytes. `probeWhileSlow` has the page start
// slow transfers on one scope and then time a small backend fetch, a 300 KiB bridge message, a
// 3-row report save and the updater's check.
import { createServer } from 'node:http';
import { setTimeout as sleep } from 'node:timers/promises';

export const MiB = 1024 * 1024;

export async function startSlowPeer({ port, host = '127.0.0.1' }) {
  const open = new Set();
  let gone = 0;
  let seen = 0;
  const server = createServer((request, response) => {
    const bytes = /^\/bytes\/(\d+)$/.exec(request.url ?? '');
    if (request.url === '/small') {
      response.writeHead(200, { 'content-type': 'application/json' }).end('{"ok":true}');
    } else if (bytes) {
      response.writeHead(200, { 'content-type': 'application/octet-stream', 'content-length': bytes[1] });
      response.end(Buffer.alloc(Number(bytes[1]), 0x61));
    } else if (/^\/slow(\?seconds=\d+)?$/.test(request.url ?? '')) {
      seen += 1;
      let left = Number(/seconds=(\d+)/.exec(request.url)?.[1] ?? 3600);
      response.writeHead(200, { 'content-type': 'text/plain', 'content-length': 2 * left });
      response.flushHeaders();
      open.add(response);
      const timer = setInterval(() => {
        left -= 1;
        if (left > 0) {
          response.write('..');
        } else {
          open.delete(response);
          response.end('..');
        }
      }, 1000);
      response.on('close', () => {
        clearInterval(timer);
        // Still open: closed by the client before its end.
        if (open.delete(response)) gone += 1;
      });
    } else {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(port, host, resolve));
  return {
    // Slow bodies being sent now, asked for in all, and ended by the client.
    trickling: () => open.size,
    asked: () => seen,
    gone: () => gone,
    async close() {
      const ending = [...open];
      open.clear();
      for (const response of ending) response.destroy();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

// Waits until `predicate()` (which may be async) holds, at most `waitMs`; whether it did.
export async function until(predicate, waitMs = 30_000) {
  const deadline = Date.now() + waitMs;
  while (!(await predicate())) {
    if (Date.now() > deadline) return false;
    await sleep(20);
  }
  return true;
}

const slowBase = { backend: 'http://localhost:8000/slow', terminal: 'http://127.0.0.1:81/slow' };

// In the page: `count` slow fetches on `scope` ("backend" or "terminal"), named slow-0... so
// that they can be cancelled, each lasting `seconds` (an hour by default); how many have been
// answered is kept in window.__vzSlow.
export async function startSlowFetches(app, scope, count, seconds) {
  await app.execute(
    `const [url, terminal, count] = arguments;
     window.__vzSlow = { answered: 0 };
     for (let i = 0; i < count; i += 1) {
       window.__VZ_HOST__.invoke('plugin:http|fetch', {
         method: 'GET', url, headers: [], body: null, requestId: 'slow-' + i,
         ...(terminal ? { scope: 'terminal' } : {}),
       }).finally(() => { window.__vzSlow.answered += 1; });
     }`,
    slowBase[scope] + (seconds === undefined ? '' : `?seconds=${seconds}`),
    scope === 'terminal',
    count,
  );
}

// The slow fetches that have been answered (or refused) so far.
export const slowAnswered = (app) => app.execute('return window.__vzSlow.answered;');

// Cancels the page's slow fetches.
export const cancelSlowFetches = (app, count) =>
  app.execute(
    `for (let i = 0; i < arguments[0]; i += 1) window.__VZ_HOST__.invoke('plugin:http|cancel', { requestId: 'slow-' + i });`,
    count,
  );

// In the page: the four probes at once, each timed from its call to its answer (ms), with whether
// it resolved and, when not, its error; those not answered within `waitMs` show as null.
export async function probe(app, waitMs) {
  return app.executeAsync(
    `const [waitMs, done] = arguments;
     const host = window.__VZ_HOST__;
     const payload = {
       filename: 'slow-peers-probe', generated_date: '12 May 2026', generated_time: '9:41 AM',
       period: '1 May 2026 - 31 May 2026', top_employees: [{ label: '1. Ann', value: '99%' }],
       employees: [1, 2, 3].map((id) => ({ id, name: 'Employee ' + id, email: 'e' + id + '@example.com',
         role: 'Engineer', worked: '152h 30m', missing: '7h 30m', idle: '4h 05m', productivity: '93.4%' })),
     };
     const calls = {
       fetch: () => host.invoke('plugin:http|fetch', { method: 'GET', url: 'http://localhost:8000/small', headers: [], body: null }),
       message: () => host.invoke('get_idle_time', { padding: 'x'.repeat(300 * 1024) }),
       report: () => host.invoke('save_hr_report_pdf', { payload }),
       updater: () => host.invoke('plugin:updater|check'),
     };
     const results = {};
     for (const name of Object.keys(calls)) results[name] = null;
     const timed = Object.entries(calls).map(([name, call]) => {
       const start = performance.now();
       return call().then(
         () => { results[name] = { ms: performance.now() - start, ok: true }; },
         (error) => { results[name] = { ms: performance.now() - start, ok: false, error: String(error) }; });
     });
     const deadline = new Promise((resolve) => setTimeout(resolve, waitMs));
     Promise.race([Promise.all(timed), deadline]).then(() => done({ ...results }));`,
    waitMs,
  );
}
