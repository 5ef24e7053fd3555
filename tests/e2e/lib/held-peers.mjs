// Peers that hold the real program's requests, and what the page asks beside them: an update
// server that trickles one byte every 0.5 s over HTTPS (on the build's update address, port 8443,
// with an authority of its own that `trustingWrapper` makes the program trust), the page's
// commands timed beside a control command sent just before them, and a burst of requests queued
// past the backend's slots.
import { createServer } from 'node:https';
import { makeCertificates } from '../../fakes/lib/test-ca.mjs';

// An HTTPS server on `port` that answers every request with a body it sends one byte every
// 0.5 s, and never ends.
export async function startTricklingUpdateServer({ dir, port = 8443 }) {
  const tls = makeCertificates(dir, 'Test Update CA');
  const open = new Set();
  const server = createServer({ key: tls.key, cert: tls.cert }, (request, response) => {
    response.writeHead(200, { 'content-type': 'application/json', 'content-length': 1_000_000 });
    response.write('{');
    open.add(response);
    const timer = setInterval(() => response.write(' '), 500);
    response.on('close', () => {
      clearInterval(timer);
      open.delete(response);
    });
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  return {
    ca: tls.ca,
    // Answers being trickled now.
    trickling: () => open.size,
    // Ends every answer under way (the program sees its connections go).
    endAll() {
      for (const response of [...open]) response.destroy();
    },
    async close() {
      this.endAll();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

// In the page: `count` updater checks, left to run; window.__vzChecks counts those answered.
export const startUpdaterChecks = (app, count) =>
  app.execute(
    `window.__vzChecks = 0;
     for (let i = 0; i < arguments[0]; i += 1) {
       window.__VZ_HOST__.invoke('plugin:updater|check').finally(() => { window.__vzChecks += 1; });
     }`,
    count,
  );

// In the page: the commands of `calls` (name: [command, args]) sent one after another at once,
// after a control command of the main thread ('plugin:app|version') sent just before them; each
// timed from its call to its answer (ms), with whether it resolved and, when not, its error.
// Those not answered within `waitMs` show as null. The control's time is what the machine's load
// alone costs at that moment.
export const timedCalls = (app, calls, waitMs) =>
  app.executeAsync(
    `const [calls, waitMs, done] = arguments;
     const host = window.__VZ_HOST__;
     const all = { control: ['plugin:app|version', {}], ...calls };
     const results = {};
     for (const name of Object.keys(all)) results[name] = null;
     const timed = Object.entries(all).map(([name, [command, args]]) => {
       const start = performance.now();
       return host.invoke(command, args).then(
         (value) => { results[name] = { ms: performance.now() - start, ok: true, status: value?.status }; },
         (error) => { results[name] = { ms: performance.now() - start, ok: false, error: String(error) }; });
     });
     Promise.race([Promise.all(timed), new Promise((resolve) => setTimeout(resolve, waitMs))]).then(() => done({ ...results }));`,
    calls,
    waitMs,
  );

// The calls the page's other traffic must never wait behind: a message of 300 KiB, the idle
// time, the clearing of the saved session and a small backend fetch.
export const everydayCalls = {
  message: ['get_idle_time', { padding: 'x'.repeat(300 * 1024) }],
  idle: ['get_idle_time', {}],
  clear: ['clear_auth_session', {}],
  fetch: ['plugin:http|fetch', { method: 'GET', url: 'http://localhost:8000/small', headers: [], body: null }],
};

// In the page: `small` GETs of /small and `large` POSTs of `largeBytes` each to /small (sent
// first with `largeFirst`, after the small ones otherwise), all at once;
// resolves once every one is answered, or after `waitMs`, with the answers counted by kind
// (`ok`, or the error text). Once the host has taken every request in (a command sent after them
// is answered: commands are taken in the order sent), the page cancels its slow fetches slow-0
// to slow-<cancelSlow - 1>, so that those waiting for a slot may run.
export const burst = (app, { small, large, largeBytes, largeFirst = false, cancelSlow = 0, waitMs }) =>
  app.executeAsync(
    `const [small, large, largeBytes, largeFirst, cancelSlow, waitMs, done] = arguments;
     const host = window.__VZ_HOST__;
     const body = btoa('x'.repeat(largeBytes));
     const counts = {};
     let answered = 0;
     const count = (kind) => { counts[kind] = (counts[kind] ?? 0) + 1; answered += 1; };
     const started = performance.now();
     const all = [];
     for (let i = 0; i < small + large; i += 1) {
       const isLarge = largeFirst ? i < large : i >= small;
       all.push(host.invoke('plugin:http|fetch', { method: isLarge ? 'POST' : 'GET', url: 'http://localhost:8000/small', headers: [], body: isLarge ? body : null })
         .then((reply) => count(reply.status === 200 ? 'ok' : 'status ' + reply.status), (error) => count(String(error))));
     }
     host.invoke('plugin:app|version').then(() => {
       for (let i = 0; i < cancelSlow; i += 1) host.invoke('plugin:http|cancel', { requestId: 'slow-' + i });
     });
     Promise.race([Promise.all(all), new Promise((resolve) => setTimeout(resolve, waitMs))])
       .then(() => done({ counts, answered, ms: performance.now() - started }));`,
    small,
    large,
    largeBytes,
    largeFirst,
    cancelSlow,
    waitMs,
  );

// In the page: `count` fetches of `url` (on the terminal server's scope when `terminal`), with no
// name the page could cancel them by, left to run.
export const startUnnamedSlow = (app, url, terminal, count) =>
  app.execute(
    `const [url, terminal, count] = arguments;
     for (let i = 0; i < count; i += 1) {
       window.__VZ_HOST__.invoke('plugin:http|fetch', { method: 'GET', url, headers: [], body: null, ...(terminal ? { scope: 'terminal' } : {}) })
         .catch(() => {});
     }`,
    url,
    terminal,
    count,
  );

// Reloads the page and waits until the new one is there.
export async function reloadPage(app) {
  await app.execute('window.__vzEarlier = true; setTimeout(() => location.reload(), 0);');
  await app.waitFor('!window.__vzEarlier && window.__VZ_HOST__ && document.readyState === "complete"', 60_000);
}
