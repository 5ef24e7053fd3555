// A fake of the attendance-terminal server for tests: its token-authorised REST API for
// terminals, employees, punch transactions, departments and areas in pages, and the creation of
// employees. In memory, with a request log like the fake backend's and modes for the ways a
// real server misbehaves.
//   node tests/fakes/terminal-server.mjs [--port 81] [--token TOKEN]
// Port 81 is below 1024: binding it needs root (or CAP_NET_BIND_SERVICE).
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const TERMINAL_TOKEN = 'fake-terminal-token-0001';

// Modes (`server.setMode(name, options)`):
//   normal          paged replies with `count`; 404 "Invalid page." past the end
//   no-count        replies without `count`
//   null-count      replies with `count: null`
//   endless         every page full, `count: null`, never an end (the page bound's test)
//   slow-headers    the status and headers come after `delayMs` (default 25 s)
//   redirect        every request is answered 302 to `location`
//   down            every connection is closed without a reply
//   large-pages     as normal, every row carrying `padding`: `rowBytes` characters (default
//                   64 KiB), so that pages weigh megabytes
const MODES = new Set(['normal', 'no-count', 'null-count', 'endless', 'slow-headers', 'redirect', 'down', 'large-pages']);

const pad = (n, width = 2) => String(n).padStart(width, '0');

// Transactions of `employees` punching in and out on `date` (YYYY-MM-DD, local +05:30): ids from
// 1 up; `count` rows in all.
export function makeTransactions({ count, employees, date = '2026-07-12', terminal = 'VZT-0001' }) {
  const rows = [];
  for (let i = 0; i < count; i += 1) {
    const employee = employees[i % employees.length];
    const minute = Math.floor(i / employees.length);
    const hour = 8 + Math.floor(minute / 60);
    rows.push({
      id: i + 1,
      emp_code: employee.emp_code,
      first_name: employee.first_name,
      last_name: employee.last_name,
      punch_time: `${date} ${pad(Math.min(hour, 23))}:${pad(minute % 60)}:00`,
      punch_state: String(i % 2),
      verify_type: 1,
      terminal_sn: terminal,
      terminal_alias: 'Main Gate',
      upload_time: `${date} ${pad(Math.min(hour, 23))}:${pad(minute % 60)}:05`,
    });
  }
  return rows;
}

export function seedData() {
  const employees = [
    { id: 1, emp_code: 'E001', first_name: 'Nimal', last_name: 'Perera', department: { id: 1, dept_name: 'Operations' }, area: [{ id: 2, area_name: 'Head Office' }] },
    { id: 2, emp_code: 'E002', first_name: 'Kamala', last_name: 'Silva', department: { id: 1, dept_name: 'Operations' }, area: [{ id: 2, area_name: 'Head Office' }] },
    { id: 3, emp_code: 'E777', first_name: 'Ravi', last_name: 'Kumar', department: { id: 1, dept_name: 'Operations' }, area: [{ id: 2, area_name: 'Head Office' }] },
  ];
  return {
    terminals: [
      { id: 1, sn: 'VZT-0001', alias: 'Main Gate', terminal_name: 'ZK-F22', ip_address: '192.168.10.21', state: 1, last_activity: '2026-07-12 08:02:00' },
      { id: 2, sn: 'VZT-0002', alias: 'Back Office', terminal_name: 'ZK-F22', ip_address: '192.168.10.22', state: 1, last_activity: '2026-07-12 07:58:00' },
    ],
    employees,
    transactions: [
      { id: 1, emp_code: 'E001', punch_time: '2026-07-12 08:01:00', punch_state: '0', verify_type: 1, terminal_sn: 'VZT-0001', terminal_alias: 'Main Gate' },
      { id: 2, emp_code: 'E002', punch_time: '2026-07-12 08:15:00', punch_state: '0', verify_type: 15, terminal_sn: 'VZT-0001', terminal_alias: 'Main Gate' },
      { id: 3, emp_code: 'E001', punch_time: '2026-07-12 17:05:00', punch_state: '1', verify_type: 1, terminal_sn: 'VZT-0002', terminal_alias: 'Back Office' },
      { id: 4, emp_code: 'E777', punch_time: '2026-07-12 09:00:00', punch_state: '0', verify_type: 1, terminal_sn: 'VZT-0002', terminal_alias: 'Back Office' },
    ],
    departments: [
      { id: 1, dept_code: '1', dept_name: 'Operations' },
      { id: 2, dept_code: '2', dept_name: 'Finance' },
    ],
    areas: [
      { id: 1, area_code: '1', area_name: 'Not Authorized' },
      { id: 2, area_code: '2', area_name: 'Head Office' },
    ],
  };
}

const LISTS = {
  '/iclock/api/terminals/': 'terminals',
  '/personnel/api/employees/': 'employees',
  '/iclock/api/transactions/': 'transactions',
  '/personnel/api/departments/': 'departments',
  '/personnel/api/areas/': 'areas',
};

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function ordered(rows, ordering) {
  if (!ordering) return rows;
  const descending = ordering.startsWith('-');
  const field = descending ? ordering.slice(1) : ordering;
  return [...rows].sort((a, b) => (a[field] < b[field] ? -1 : a[field] > b[field] ? 1 : 0) * (descending ? -1 : 1));
}

function createEmployee(data, body) {
  const problems = {};
  for (const field of ['emp_code', 'first_name', 'department', 'area']) {
    if (body?.[field] === undefined || body[field] === null || body[field] === '') problems[field] = ['This field is required.'];
  }
  if (Object.keys(problems).length) return { status: 400, body: problems };
  if (!Array.isArray(body.area)) return { status: 400, body: { area: ['Expected a list of items.'] } };
  if (data.employees.some((e) => e.emp_code === String(body.emp_code))) {
    return { status: 400, body: { detail: `An employee with the code ${body.emp_code} already exists.` } };
  }
  const department = data.departments.find((d) => d.id === body.department);
  if (!department) return { status: 400, body: { detail: `Department ${JSON.stringify(body.department)} does not exist.` } };
  const areas = body.area.map((id) => data.areas.find((a) => a.id === id));
  if (areas.some((a) => !a)) return { status: 400, body: { detail: 'Area does not exist.' } };
  const employee = {
    id: Math.max(0, ...data.employees.map((e) => e.id)) + 1,
    emp_code: String(body.emp_code),
    first_name: body.first_name,
    last_name: body.last_name ?? '',
    hire_date: body.hire_date ?? null,
    department: { id: department.id, dept_name: department.dept_name },
    area: areas.map((a) => ({ id: a.id, area_name: a.area_name })),
  };
  data.employees = [...data.employees, employee];
  return { status: 201, body: employee };
}

// Sorted copies of the lists, made once per list and ordering (a list of 19,900 transactions
// is read in 199 pages).
const sortedCache = new WeakMap();
function orderedOnce(rows, ordering) {
  if (!ordering) return rows;
  let byOrdering = sortedCache.get(rows);
  if (!byOrdering) sortedCache.set(rows, (byOrdering = new Map()));
  if (!byOrdering.has(ordering)) byOrdering.set(ordering, ordered(rows, ordering));
  return byOrdering.get(ordering);
}

function listPage(rows, query, mode, pathname, modeOptions = {}) {
  const page = Number(query.get('page') ?? '1');
  const limit = Number(query.get('limit') ?? query.get('page_size') ?? '10');
  if (!Number.isInteger(page) || page < 1 || !Number.isInteger(limit) || limit < 1) {
    return { status: 404, body: { detail: 'Invalid page.' } };
  }
  let data;
  let count;
  if (mode === 'endless') {
    data = Array.from({ length: limit }, (_, i) => ({ id: (page - 1) * limit + i + 1 }));
    count = null;
  } else {
    const all = orderedOnce(rows, query.get('ordering'));
    data = all.slice((page - 1) * limit, page * limit);
    if (page > 1 && data.length === 0) return { status: 404, body: { detail: 'Invalid page.' } };
    count = all.length;
  }
  if (mode === 'large-pages') {
    const padding = 'x'.repeat(modeOptions.rowBytes ?? 64 * 1024);
    data = data.map((row) => ({ ...row, padding }));
  }
  const link = (p) => `http://127.0.0.1:81${pathname}?page=${p}&limit=${limit}`;
  const more = mode === 'endless' || page * limit < count;
  const body = { count, next: more ? link(page + 1) : null, previous: page > 1 ? link(page - 1) : null, msg: '', code: 0, data };
  if (mode === 'no-count') delete body.count;
  if (mode === 'null-count') body.count = null;
  return { status: 200, body };
}

// Starts the fake. `port` 0 picks a free port; `host` defaults to 127.0.0.1.
export async function startTerminalServer({ port = 81, host = '127.0.0.1', token = TERMINAL_TOKEN, data = seedData() } = {}) {
  let log = [];
  let mode = 'normal';
  let modeOptions = {};
  let current = data;

  async function handle(request, response) {
    const url = new URL(request.url, 'http://127.0.0.1');
    const chunks = [];
    for await (const chunk of request) chunks.push(chunk);
    const text = Buffer.concat(chunks).toString('utf8');
    let json = null;
    try {
      json = text ? JSON.parse(text) : null;
    } catch {
      json = null;
    }
    log.push({
      method: request.method,
      path: url.pathname,
      query: Object.fromEntries(url.searchParams),
      headers: { ...request.headers },
      body: json ?? (text || null),
      time: Date.now(),
    });
    if (mode === 'down') {
      request.socket.destroy();
      return;
    }
    if (mode === 'slow-headers') await sleep(modeOptions.delayMs ?? 25_000);
    let reply;
    if (mode === 'redirect') {
      reply = { status: 302, body: '', headers: { location: modeOptions.location ?? 'http://127.0.0.1:8000/stolen' } };
    } else if (request.headers.authorization !== `Token ${token}`) {
      reply = { status: 401, body: { detail: 'Authentication credentials were not provided.' } };
    } else if (request.method === 'GET' && LISTS[url.pathname]) {
      reply = listPage(current[LISTS[url.pathname]], url.searchParams, mode, url.pathname, modeOptions);
    } else if (request.method === 'POST' && url.pathname === '/personnel/api/employees/') {
      reply = createEmployee(current, json);
    } else {
      reply = { status: 404, body: { detail: 'Not found.' } };
    }
    const body = typeof reply.body === 'string' ? reply.body : JSON.stringify(reply.body);
    response.writeHead(reply.status, {
      'content-type': typeof reply.body === 'string' ? 'text/plain' : 'application/json',
      'content-length': Buffer.byteLength(body),
      ...(reply.headers ?? {}),
    });
    response.end(body);
  }

  const server = http.createServer((request, response) => {
    handle(request, response).catch(() => response.destroy());
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen({ port, host }, resolve);
  });
  const actualPort = server.address().port;

  return {
    url: `http://${host}:${actualPort}`,
    port: actualPort,
    token,
    get data() {
      return current;
    },
    requests: () => log.slice(),
    clearRequests: () => {
      log = [];
    },
    setMode(name, options = {}) {
      if (!MODES.has(name)) throw new Error(`unknown terminal server mode ${name}`);
      mode = name;
      modeOptions = options;
    },
    // Replaces lists (`{ transactions: [...] }`); the others stay.
    setData(lists) {
      current = { ...current, ...lists };
    },
    reset() {
      log = [];
      mode = 'normal';
      modeOptions = {};
      current = seedData();
    },
    async close() {
      server.closeAllConnections?.();
      await new Promise((resolve) => server.close(() => resolve()));
    },
  };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const arg = (name, fallback) => {
    const index = process.argv.indexOf(name);
    return index > 0 ? process.argv[index + 1] : fallback;
  };
  const server = await startTerminalServer({ port: Number(arg('--port', '81')), token: arg('--token', TERMINAL_TOKEN) });
  console.log(`fake terminal server listening on ${server.url} (token ${server.token})`);
  const stop = () => server.close().then(() => process.exit(0));
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}
