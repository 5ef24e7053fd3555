// The fake organisation backend for tests: one in-memory HTTP + WebSocket server on the loopback
// interface. Routes live in routes/*.mjs (each `export function register(router, state)`); this
// file holds the router, the request log, the failure rules, CORS and the control endpoints.
//   node tests/fakes/backend.mjs [--port 8000] [--employees 12] [--leave-rows 5000] [--state FILE]
import http from 'node:http';
import { readdir } from 'node:fs/promises';
import { fileURLToPath, pathToFileURL } from 'node:url';
import path from 'node:path';
import { WebSocketServer } from 'ws';
import { restoreState, saveState } from './lib/saved-state.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const CONTROL_PREFIX = '/__control/';

// Origins a browser may call from: the app's own scheme and any page served on the loopback host.
function allowedOrigin(origin) {
  if (!origin) return null;
  if (origin === 'app://localhost') return origin;
  return /^https?:\/\/(localhost|127\.0\.0\.1|\[::1\])(:\d+)?$/.test(origin) ? origin : null;
}

function compilePattern(pattern) {
  const names = [];
  const source = pattern
    .split('/')
    .map((part) => {
      if (part.startsWith(':')) {
        names.push(part.slice(1));
        return '([^/]+)';
      }
      return part.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
    })
    .join('/');
  const regex = new RegExp(`^${source}/?$`);
  return (pathname) => {
    const match = regex.exec(pathname);
    if (!match) return null;
    const params = {};
    names.forEach((name, i) => {
      params[name] = decodeURIComponent(match[i + 1]);
    });
    return params;
  };
}

export function createRouter() {
  const routes = [];
  const sockets = [];
  return {
    // handler(req, ctx) => { status, body, headers } (or a promise of it)
    add(method, pattern, handler) {
      routes.push({ method: method.toUpperCase(), pattern, match: compilePattern(pattern), handler });
    },
    // handler(socket, req, ctx): a WebSocket accepted on this path
    ws(pattern, handler) {
      sockets.push({ pattern, match: compilePattern(pattern), handler });
    },
    find(method, pathname) {
      let pathMatched = false;
      for (const route of routes) {
        const params = route.match(pathname);
        if (!params) continue;
        pathMatched = true;
        if (route.method === method || route.method === '*') return { route, params };
      }
      return { route: null, pathMatched };
    },
    findSocket(pathname) {
      for (const socket of sockets) {
        const params = socket.match(pathname);
        if (params) return { socket, params };
      }
      return null;
    },
  };
}

function matchesRule(rule, method, pathname, text = '') {
  if (rule.until !== undefined && Date.now() >= rule.until) return false;
  if (rule.bodyIncludes !== undefined && !text.includes(rule.bodyIncludes)) return false;
  if (rule.method && rule.method !== '*' && rule.method.toUpperCase() !== method) return false;
  if (!rule.path) return true;
  if (rule.path.endsWith('*')) return pathname.startsWith(rule.path.slice(0, -1));
  return compilePattern(rule.path)(pathname) !== null;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function bearerToken(headers) {
  const value = headers.authorization;
  if (typeof value !== 'string') return null;
  const match = /^Bearer (.+)$/.exec(value);
  return match ? match[1] : null;
}

async function readBody(request) {
  const chunks = [];
  for await (const chunk of request) chunks.push(chunk);
  return Buffer.concat(chunks);
}

function encodeBody(body, headers) {
  if (body === undefined || body === null) return Buffer.alloc(0);
  if (Buffer.isBuffer(body)) return body;
  if (typeof body === 'string') {
    if (!headers['content-type']) headers['content-type'] = 'text/plain; charset=utf-8';
    return Buffer.from(body);
  }
  if (!headers['content-type']) headers['content-type'] = 'application/json';
  return Buffer.from(JSON.stringify(body));
}

async function loadRouteModules() {
  const folder = path.join(here, 'routes');
  // In name order, the placeholders last: any module's own route wins over them.
  const last = 'placeholders.mjs';
  const files = (await readdir(folder))
    .filter((f) => f.endsWith('.mjs'))
    .sort((a, b) => Number(a === last) - Number(b === last) || (a < b ? -1 : a > b ? 1 : 0));
  return Promise.all(files.map((f) => import(pathToFileURL(path.join(folder, f)).href)));
}

// Starts the fake backend. `port` 0 picks a free port; `employees` sets the size of the seeded
// organisation (lib/org-seed.mjs). Returns the handle tests use in-process.
// `stateFile`: keep the accounts and their tokens in this file across restarts (lib/saved-state.mjs).
export async function startBackend({ port = 8000, quiet = true, employees, leaveRows, stateFile } = {}) {
  const options = { employees, leaveRows };
  const modules = await loadRouteModules();
  const state = {};
  let router = createRouter();
  let log = [];
  let rules = [];
  const openSockets = new Set();

  function build() {
    for (const key of Object.keys(state)) delete state[key];
    router = createRouter();
    registerControl(router);
    for (const module of modules) module.register?.(router, state, options);
  }

  function reset() {
    log = [];
    rules = [];
    for (const socket of openSockets) socket.terminate();
    openSockets.clear();
    build();
    save();
  }

  // With a state file, what a request changed is on disk before its reply leaves.
  function save() {
    if (stateFile) saveState(stateFile, state);
  }

  function fail(rule) {
    rules.push({ ...rule, times: rule.times ?? Infinity });
  }

  function takeRule(method, pathname, text) {
    const rule = rules.find((r) => r.times > 0 && matchesRule(r, method, pathname, text));
    rules = rules.filter((r) => r.until === undefined || Date.now() < r.until);
    if (!rule) return null;
    rule.times -= 1;
    rules = rules.filter((r) => r.times > 0);
    return rule;
  }

  // A hang: for `seconds` every matching request is held without a byte of reply; when the hang
  // ends each held request is handled (what it sent is stored) and then answered when `reply`,
  // else its connection is closed unanswered, as a backend that stores work it was too slow to
  // confirm does.
  function hang({ method, path, bodyIncludes, seconds, reply = false }) {
    const until = Date.now() + seconds * 1000;
    fail({ method, path, bodyIncludes, until, holdUntil: until, dropAfter: !reply });
    return until;
  }

  function registerControl(r) {
    r.add('GET', '/__control/requests', () => ({ body: log }));
    r.add('POST', '/__control/reset', () => {
      reset();
      return { body: { ok: true } };
    });
    r.add('POST', '/__control/fail', (req) => {
      fail(req.json ?? {});
      return { body: { ok: true } };
    });
    r.add('POST', '/__control/hang', (req) => ({ body: { until: hang(req.json ?? {}) } }));
    r.add('DELETE', '/__control/fail', () => {
      rules = [];
      return { body: { ok: true } };
    });
  }

  function context(token) {
    return {
      state,
      token,
      user: token ? (state.userForToken?.(token) ?? null) : null,
      unauthorized: () => ({ status: 401, body: { detail: 'Not authenticated' } }),
      notFound: () => ({ status: 404, body: { detail: 'Not Found' } }),
    };
  }

  async function handle(request, response) {
    const url = new URL(request.url, 'http://localhost');
    const method = request.method.toUpperCase();
    const pathname = url.pathname;
    const cors = {};
    const origin = allowedOrigin(request.headers.origin);
    if (origin) {
      cors['access-control-allow-origin'] = origin;
      cors.vary = 'Origin';
    }
    if (method === 'OPTIONS' && request.headers['access-control-request-method']) {
      response.writeHead(204, {
        ...cors,
        'access-control-allow-methods': 'GET, POST, PUT, PATCH, DELETE, OPTIONS',
        'access-control-allow-headers': request.headers['access-control-request-headers'] ?? '*',
        'access-control-max-age': '600',
      });
      response.end();
      return;
    }

    const raw = await readBody(request);
    const text = raw.toString('utf8');
    let json = null;
    let badJson = false;
    if (text && /json/i.test(request.headers['content-type'] ?? '')) {
      try {
        json = JSON.parse(text);
      } catch {
        badJson = true;
      }
    }
    const control = pathname.startsWith(CONTROL_PREFIX);
    if (!control) {
      log.push({
        method,
        path: pathname,
        query: Object.fromEntries(url.searchParams),
        headers: { ...request.headers },
        body: json ?? (text || null),
        time: Date.now(),
      });
    }

    let reply;
    const rule = control ? null : takeRule(method, pathname, text);
    if (rule?.delayMs) await sleep(rule.delayMs);
    if (rule?.holdUntil) await sleep(Math.max(0, rule.holdUntil - Date.now()));
    if (rule?.drop) {
      request.socket.destroy();
      return;
    }
    if (rule?.status) {
      reply = { status: rule.status, body: rule.body ?? { detail: `Injected failure ${rule.status}` } };
    } else if (badJson) {
      reply = { status: 400, body: { detail: 'Request body is not valid JSON' } };
    } else {
      const { route, params, pathMatched } = router.find(method, pathname);
      if (!route) {
        reply = pathMatched
          ? { status: 405, body: { detail: 'Method Not Allowed' } }
          : { status: 404, body: { detail: 'Not Found' } };
      } else {
        const token = bearerToken(request.headers);
        const req = { method, path: pathname, params, query: url.searchParams, headers: request.headers, json, text, raw, token };
        try {
          reply = (await route.handler(req, context(token))) ?? { status: 204 };
        } catch (error) {
          if (!quiet) console.error('fake backend route failed:', error);
          reply = { status: 500, body: { detail: 'Internal Server Error' } };
        }
      }
    }
    if (!control) save();
    if (rule?.dropAfter) {
      request.socket.destroy();
      return;
    }
    const headers = { ...cors };
    for (const [name, value] of Object.entries(reply.headers ?? {})) headers[name.toLowerCase()] = value;
    const body = encodeBody(reply.body, headers);
    headers['content-length'] = String(body.length);
    response.writeHead(reply.status ?? 200, headers);
    response.end(body);
  }

  const wss = new WebSocketServer({ noServer: true });
  async function upgrade(request, socket, head) {
    const url = new URL(request.url, 'http://localhost');
    log.push({
      method: 'GET',
      path: url.pathname,
      query: Object.fromEntries(url.searchParams),
      headers: { ...request.headers },
      body: null,
      upgrade: true,
      time: Date.now(),
    });
    const rule = takeRule('GET', url.pathname);
    if (rule?.delayMs) await sleep(rule.delayMs);
    const found = router.findSocket(url.pathname);
    if (rule?.drop || rule?.status || !found) {
      if (rule?.status || !found) socket.write(`HTTP/1.1 ${rule?.status ?? 404} Refused\r\nConnection: close\r\n\r\n`);
      socket.destroy();
      return;
    }
    const token = bearerToken(request.headers);
    const req = { method: 'GET', path: url.pathname, params: found.params, query: url.searchParams, headers: request.headers, token };
    wss.handleUpgrade(request, socket, head, (ws) => {
      openSockets.add(ws);
      ws.on('close', () => openSockets.delete(ws));
      try {
        found.socket.handler(ws, req, context(token));
      } catch (error) {
        if (!quiet) console.error('fake backend socket failed:', error);
        ws.close(1011);
      }
    });
  }

  build();
  if (stateFile) restoreState(stateFile, state);
  const servers = [];
  function serve(host, listenPort) {
    const server = http.createServer((request, response) => {
      handle(request, response).catch((error) => {
        if (!quiet) console.error('fake backend failed:', error);
        response.destroy();
      });
    });
    server.on('upgrade', (request, socket, head) => {
      upgrade(request, socket, head).catch(() => socket.destroy());
    });
    return new Promise((resolve, reject) => {
      server.once('error', reject);
      server.listen({ port: listenPort, host }, () => {
        servers.push(server);
        resolve(server.address().port);
      });
    });
  }
  const actualPort = await serve('127.0.0.1', port);
  // "localhost" may resolve to ::1 first; answer there too where the machine has IPv6.
  await serve('::1', actualPort).catch(() => {});

  return {
    url: `http://localhost:${actualPort}`,
    port: actualPort,
    state,
    requests: () => log.slice(),
    fail,
    hang,
    clearFailures: () => {
      rules = [];
    },
    reset,
    async close() {
      for (const socket of openSockets) socket.terminate();
      wss.close();
      await Promise.all(
        servers.map((server) => new Promise((resolve) => {
          server.closeAllConnections?.();
          server.close(() => resolve());
        })),
      );
    },
  };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const argument = (name) => {
    const index = process.argv.indexOf(name);
    return index > 0 ? process.argv[index + 1] : undefined;
  };
  const port = Number(argument('--port') ?? 8000);
  const employees = argument('--employees');
  const leaveRows = argument('--leave-rows');
  const stateFile = argument('--state');
  let backend;
  try {
    backend = await startBackend({
      port,
      quiet: false,
      employees: employees === undefined ? undefined : Number(employees),
      leaveRows: leaveRows === undefined ? undefined : Number(leaveRows),
      stateFile,
    });
  } catch (error) {
    const reason = error.code === 'EADDRINUSE' ? `port ${port} is already in use` : error.message;
    console.error(`fake backend: cannot start: ${reason}`);
    process.exit(1);
  }
  console.log(`fake backend listening on ${backend.url}${stateFile ? ` (state kept in ${stateFile})` : ''}`);
  const stop = () => backend.close().then(() => process.exit(0));
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}
