// Memory of the real program while the page reads large replies through the HTTP plugin: a
// server on the backend's address answers /bytes/N with N bytes, the page reads them as
// hostFetch does (the body inside the answer, or held by the host and read from its path), and
// the peaks of the host and of its web process are read from /proc (VmHWM, reset before each
// read through clear_refs).
import { createServer } from 'node:http';
import { readFileSync, writeFileSync } from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';
import { descendants } from './procfs.mjs';

export const MiB = 1024 * 1024;

// Serves /bytes/N (N bytes of JSON text: one long string) on `port`, with its length announced.
export async function startByteServer(port = 8000) {
  const server = createServer((request, response) => {
    const match = /^\/bytes\/(\d+)$/.exec(request.url ?? '');
    if (!match) {
      response.writeHead(404).end();
      return;
    }
    const size = Number(match[1]);
    const body = Buffer.alloc(size, 0x61);
    body[0] = 0x22;
    body[size - 1] = 0x22;
    response.writeHead(200, { 'content-type': 'application/json', 'content-length': size });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  return { close: () => new Promise((resolve) => server.close(resolve)) };
}

function statusKb(pid, name) {
  try {
    const match = new RegExp(`^${name}:\\s+(\\d+) kB`, 'm').exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
    return match ? Number(match[1]) * 1024 : 0;
  } catch {
    return 0;
  }
}

const comm = (pid) => {
  try {
    return readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
  } catch {
    return '';
  }
};

// The host's process and its web process (the largest one, should there be several).
export function processes(app) {
  const host = app.pid();
  const web = descendants(host)
    .filter((pid) => comm(pid).startsWith('WebKitWebProces'))
    .sort((a, b) => statusKb(b, 'VmRSS') - statusKb(a, 'VmRSS'))[0];
  return { host, web };
}

export const resident = (pid) => statusKb(pid, 'VmRSS');

function resetPeak(pid) {
  try {
    writeFileSync(`/proc/${pid}/clear_refs`, '5');
  } catch {
    // not ours to reset: the peak then counts from the start
  }
}

// Reads `count` replies of `size` bytes at once in the page, as hostFetch reads them; gives the
// bytes read and the rise of each process's peak over its resident size just before.
export async function readReplies(app, size, count = 1) {
  const { host, web } = processes(app);
  const before = { host: resident(host), web: resident(web) };
  resetPeak(host);
  resetPeak(web);
  const read = await app.executeAsync(
    `const [size, count, done] = arguments;
     const one = async () => {
       const reply = await window.__VZ_HOST__.invoke('plugin:http|fetch',
         { method: 'GET', url: 'http://localhost:8000/bytes/' + size, headers: [], body: null });
       let body;
       if (reply.bodyPath !== undefined) {
         body = (await fetch(reply.bodyPath, { cache: 'no-store', headers: { 'X-VZ-Held-Body': 'read' } })).body;
       } else {
         const raw = atob(reply.body);
         body = new Uint8Array(raw.length);
         for (let i = 0; i < raw.length; i += 1) body[i] = raw.charCodeAt(i);
       }
       const response = new Response(body, { status: reply.status, headers: reply.headers });
       return (await response.arrayBuffer()).byteLength;
     };
     Promise.all(Array.from({ length: count }, one)).then(
       (sizes) => done({ sizes }), (error) => done({ error: String(error) }));`,
    size,
    count,
  );
  // Let the host release what it held once the page has the bodies.
  await sleep(500);
  return {
    ...read,
    host: statusKb(host, 'VmHWM') - before.host,
    web: statusKb(web, 'VmHWM') - before.web,
  };
}

// Lets the page's garbage collector and the host's allocator settle.
export async function settle(app, ms) {
  await app.execute('if (window.gc) window.gc();');
  await sleep(ms);
}
