// @vitest-environment node
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ActionFailure, TransportFailure } from './failure';
import {
  checkedTerminalUrl,
  fetchWithTimeout,
  listTooLargeText,
  maxListBytes,
  pageLimit,
  readZkPages,
  readZkSnapshot,
  terminalOrigin,
  terminalUrlAllowed,
} from './terminal-client';
import { fakeTerminal, pagedReply, type SeenTerminalRequest } from './testing/fake-io';

const base = { base_url: 'http://127.0.0.1:81/', api_token: 'tok-terminal-123' };
const rows = (n: number) => Array.from({ length: n }, (_, i) => ({ id: i + 1 }));

describe('page length', () => {
  it.each([
    [undefined, 100],
    [null, 100],
    [0, 100],
    [5, 10],
    [10, 10],
    [250, 250],
    [500, 500],
    [1000, 500],
  ])('page_size %s gives %i', (size, limit) => {
    expect(pageLimit(size)).toBe(limit);
  });
});

type Handler = (r: SeenTerminalRequest) => { status: number; body?: unknown };

describe('paged reads and their stop rules', () => {
  const endless: Handler = (r) => ({ status: 200, body: { count: null, data: rows(Number(r.url.searchParams.get('limit'))) } });
  const cases: Array<{ name: string; pageSize?: number; handler: Handler; requests: number; rows?: number; error?: string }> = [
    { name: 'count 250, pages of 100', handler: (r) => pagedReply(rows(250), r), requests: 3, rows: 250 },
    { name: 'no count, first page 99 of 100', handler: (r) => pagedReply(rows(99), r, { count: 'absent' }), requests: 1, rows: 99 },
    // count null reads like no count: later pages are not dropped
    { name: 'count null, 250 rows', handler: (r) => pagedReply(rows(250), r, { count: 'null' }), requests: 3, rows: 250 },
    // an exact multiple without a count: the page past the end answers 404 "Invalid page."
    { name: 'no count, 200 rows: 404 past the end ends the read', handler: (r) => pagedReply(rows(200), r, { count: 'absent' }), requests: 3, rows: 200 },
    // a present count is compared with every item seen, objects or not
    {
      name: 'count 100 on one page with 3 non-objects',
      handler: () => ({ status: 200, body: { count: 100, data: [...rows(97), 1, 'x', null] } }),
      requests: 1,
      rows: 97,
    },
    {
      name: 'no count, 3 non-objects in a full page: goes on',
      handler: (r) =>
        r.url.searchParams.get('page') === '1'
          ? { status: 200, body: { data: [...rows(97), 1, 'x', null] } }
          : { status: 200, body: { data: rows(5) } },
      requests: 2,
      rows: 102,
    },
    { name: 'results instead of data', handler: () => ({ status: 200, body: { count: 2, data: null, results: rows(2) } }), requests: 1, rows: 2 },
    { name: 'neither data nor results', handler: () => ({ status: 200, body: { count: 5 } }), requests: 1, rows: 0 },
    { name: 'data an object', handler: () => ({ status: 200, body: { data: { id: 1 } } }), requests: 1, error: 'ZKBioTime returned an unexpected response.' },
    { name: 'page size 5 asks for 10', pageSize: 5, handler: (r) => pagedReply(rows(25), r), requests: 3, rows: 25 },
    { name: 'page size 1000 asks for 500', pageSize: 1000, handler: (r) => pagedReply(rows(501), r), requests: 2, rows: 501 },
    { name: '200 full pages', handler: endless, requests: 200, error: 'ZKBioTime returned too many pages for one safe synchronization.' },
    { name: '404 on the first page', handler: () => ({ status: 404, body: { detail: 'Invalid page.' } }), requests: 1, error: 'Invalid page.' },
    { name: 'error with a detail text', handler: () => ({ status: 401, body: { detail: 'Invalid token.' } }), requests: 1, error: 'Invalid token.' },
    { name: 'error with a message text', handler: () => ({ status: 500, body: { message: 'Database down' } }), requests: 1, error: 'Database down' },
    { name: 'error without a body', handler: () => ({ status: 502 }), requests: 1, error: 'ZKBioTime request failed (502).' },
  ];

  it.each(cases)('$name', async ({ pageSize, handler, requests, rows: expected, error }) => {
    const terminal = fakeTerminal(handler);
    const read = readZkPages(terminal, { ...base, page_size: pageSize }, '/iclock/api/terminals/');
    if (error) {
      await expect(read).rejects.toEqual(new ActionFailure(error));
    } else {
      expect(await read).toHaveLength(expected!);
    }
    expect(terminal.seen).toHaveLength(requests);
  });

  it('asks page, limit and ordering in that order with the token, and never follows a redirect', async () => {
    const terminal = fakeTerminal((r) => pagedReply(rows(3), r));
    await readZkPages(terminal, base, '/iclock/api/transactions/', '-id');
    const [request] = terminal.seen;
    expect(request.url.href).toBe('http://127.0.0.1:81/iclock/api/transactions/?page=1&limit=100&ordering=-id');
    expect(request.headers.get('authorization')).toBe('Token tok-terminal-123');
    expect(request.headers.get('accept')).toBe('application/json');
    expect(request.redirect).toBe('error');
  });

  it('a server without a reply is a transport failure, with no text of its own', async () => {
    const terminal = fakeTerminal(() => 'no-reply');
    await expect(readZkPages(terminal, base, '/iclock/api/terminals/')).rejects.toBeInstanceOf(TransportFailure);
  });

  it('the snapshot fails with the first list that fails', async () => {
    const terminal = fakeTerminal((r) =>
      r.url.pathname.startsWith('/personnel') ? { status: 403, body: { detail: 'No rights on employees.' } } : pagedReply(rows(2), r),
    );
    await expect(readZkSnapshot(terminal, base)).rejects.toEqual(new ActionFailure('No rights on employees.'));
  });
});

describe('the time limit', () => {
  afterEach(() => vi.useRealTimers());

  it('a server that sends no reply within 20 s fails with the time-out text', async () => {
    vi.useFakeTimers();
    const terminal = fakeTerminal(() => new Promise<never>(() => {}));
    const read = readZkPages(terminal, base, '/iclock/api/terminals/');
    const settled = expect(read).rejects.toEqual(
      new ActionFailure('Request timed out after 20s: http://127.0.0.1:81/iclock/api/terminals/?page=1&limit=100'),
    );
    await vi.advanceTimersByTimeAsync(19_999);
    expect(terminal.seen).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    await settled;
  });

  it('a limit of 60 s is named in whole seconds', async () => {
    vi.useFakeTimers();
    const never = (_u: string, init: RequestInit) =>
      new Promise<Response>((_r, reject) => init.signal?.addEventListener('abort', () => reject(new DOMException('', 'AbortError'))));
    const call = fetchWithTimeout(never, 'http://localhost:8000/biometric/local-connector/ingest', {}, 60_000);
    const settled = expect(call).rejects.toThrow('Request timed out after 60s: http://localhost:8000/biometric/local-connector/ingest');
    await vi.advanceTimersByTimeAsync(60_000);
    await settled;
  });
});

describe('the terminal server address', () => {
  // What the module sends for each address: the parsed form, or nothing at all.
  it.each([
    ['http://127.0.0.1:81/iclock/api/terminals/', 'http://127.0.0.1:81/iclock/api/terminals/'],
    ['http://localhost:81/iclock/api/terminals/', 'http://localhost:81/iclock/api/terminals/'],
    ['http://127.0.0.1:81', 'http://127.0.0.1:81/'],
    // upper case, numeric forms of the loopback address and a padded port: sent as parsed
    ['HTTP://LOCALHOST:81/x', 'http://localhost:81/x'],
    ['http://0177.0.0.1:81/x', 'http://127.0.0.1:81/x'],
    ['http://127.1:81/x', 'http://127.0.0.1:81/x'],
    ['http://0x7f000001:81/x', 'http://127.0.0.1:81/x'],
    ['http://127.0.0.1:081/x', 'http://127.0.0.1:81/x'],
    // a backslash after the authority is a path separator to both parsers
    ['http://127.0.0.1:81/a\\b', 'http://127.0.0.1:81/a/b'],
    // the hostile forms: user "127.0.0.1" (or "localhost") on localhost:8000 to the host's parser
    ['http://127.0.0.1:81\\@localhost:8000', null],
    ['http://localhost:81\\@localhost:8000', null],
    ['http://127.0.0.1:81\\\\@localhost:8000', null],
    ['http:\\\\127.0.0.1:81\\iclock', null],
    ['http://127.0.0.1:81@elsewhere/x', null],
    ['http://user:secret@127.0.0.1:81/x', null],
    ['http://@127.0.0.1:81/x', null],
    ['http://127.0.0.1:81%2f@x/', null],
    // white space and control characters before the path
    [' http://127.0.0.1:81/x', null],
    ['http://127.0.0.1:8\t1/x', null],
    ['http://127.0.0.1:81\n/x', null],
    ['http://127.0.0.1 :81/x', null],
    ['http://127.0.0.1:81\u0000/x', null],
    ['http://127.0.0.1:81\u00a0/x', null],
    // other schemes, hosts and ports
    ['https://127.0.0.1:81/x', null],
    ['http://127.0.0.1/x', null],
    ['http://127.0.0.1:80/x', null],
    ['http://127.0.0.1:8081/x', null],
    ['http://localhost:8000/x', null],
    ['http://127.0.0.2:81/x', null],
    ['http://localhost.:81/x', null],
    ['http://127.0.0.1.:81/x', 'http://127.0.0.1:81/x'],
    ['http://127.0.0.1.evil.test:81/x', null],
    ['http://localhost.evil.test:81/x', null],
    ['http://evil.test/?127.0.0.1:81', null],
    ['http://192.168.1.20:81/x', null],
    ['http://[::1]:81/x', null],
    ['http://[::ffff:127.0.0.1]:81/x', null],
    ['http://[::ffff:7f00:1]:81/x', null],
    ['ftp://127.0.0.1:81/x', null],
    ['not a url', null],
    ['', null],
  ])('%j → %j', (url, sent) => {
    expect(checkedTerminalUrl(url)).toBe(sent);
    expect(terminalUrlAllowed(url)).toBe(sent !== null);
  });

  it.each([
    'http://127.0.0.1:81\\@localhost:8000',
    'http://localhost:81\\@localhost:8000',
    'http://127.0.0.1:81\\\\@localhost:8000',
    'http://127.0.0.1:81@elsewhere.test',
  ])('%s is refused before any request', async (baseUrl) => {
    const terminal = fakeTerminal((r) => pagedReply(rows(1), r));
    await expect(readZkPages(terminal, { ...base, base_url: baseUrl }, '/iclock/api/terminals/')).rejects.toBeInstanceOf(TransportFailure);
    expect(terminal.seen).toHaveLength(0);
  });

  it('the request goes to the address as parsed, not as typed', async () => {
    const terminal = fakeTerminal((r) => pagedReply(rows(1), r));
    await readZkPages(terminal, { ...base, base_url: 'HTTP://0177.0.0.1:81/' }, '/iclock/api/terminals/');
    expect(terminal.seen.map((r) => r.sentUrl)).toEqual(['http://127.0.0.1:81/iclock/api/terminals/?page=1&limit=100']);
  });

  it.each([
    ['http://127.0.0.1:81/', 'http://127.0.0.1:81'],
    ['http://admin:pw-555@127.0.0.1:81/zk?x=1', 'http://127.0.0.1:81'],
    ['http://127.0.0.1:81\\@localhost:8000', 'http://127.0.0.1:81'],
    ['HTTP://LOCALHOST:81', 'http://localhost:81'],
    ['not a url', '(an address that cannot be read)'],
  ])('%s is shown as %s', (url, shown) => {
    expect(terminalOrigin(url)).toBe(shown);
  });
});

describe('the bound on one list', () => {
  // Pages of rows padded to `rowBytes` each: 100 rows of 40 KiB are some 4 MiB a page.
  const padded = (n: number, rowBytes: number) => Array.from({ length: n }, (_, i) => ({ id: i + 1, note: 'x'.repeat(rowBytes) }));

  it('a list past the bound fails with its own text, and the host is told the bytes left', async () => {
    const list = padded(1_000, 40 * 1024);
    const terminal = fakeTerminal((r) => pagedReply(list, r));
    const read = readZkPages(terminal, base, '/iclock/api/transactions/', '-id');
    await expect(read).rejects.toEqual(new ActionFailure(listTooLargeText('/iclock/api/transactions/')));
    expect(listTooLargeText('/iclock/api/transactions/')).toBe(
      'ZKBioTime returned more than 32 MiB for /iclock/api/transactions/ in one synchronization; nothing was sent to the backend.',
    );
    // eight pages of about 4 MiB fit; the ninth passes the bound
    expect(terminal.seen).toHaveLength(9);
    expect(terminal.seen[0].maxBodyBytes).toBe(maxListBytes);
    const pageBytes = JSON.stringify(pagedReply(list, terminal.seen[0]).body).length;
    expect(terminal.seen[1].maxBodyBytes).toBe(maxListBytes - pageBytes);
  }, 60_000);

  it('a page the host cut at the limit fails the read with the same text', async () => {
    const terminal = fakeTerminal(() => 'too-large');
    await expect(readZkPages(terminal, base, '/personnel/api/employees/')).rejects.toEqual(
      new ActionFailure(listTooLargeText('/personnel/api/employees/')),
    );
  });

  it('thousands of employees and a day of punches fit with room to spare', async () => {
    // 5,000 employees of about 1.2 KB and 40,000 punches of about 400 bytes
    const employees = padded(5_000, 1_150);
    const punches = padded(40_000, 350);
    const terminal = fakeTerminal((r) => pagedReply(r.url.pathname.includes('employees') ? employees : punches, r));
    const config = { ...base, page_size: 500 };
    expect(await readZkPages(terminal, config, '/personnel/api/employees/')).toHaveLength(5_000);
    expect(await readZkPages(terminal, config, '/iclock/api/transactions/', '-id')).toHaveLength(40_000);
  }, 60_000);
});
