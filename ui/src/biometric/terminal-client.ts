// The attendance-terminal server client: requests with a time limit, the allow list of the
// server's address, and the paged reader of its lists. Requests go through the host's HTTP
// plugin (the caller passes it in as `fetcher`) and never follow a redirect, so the `Token`
// header goes to the checked address only.
import { ActionFailure, TransportFailure } from './failure';
import type { ConnectorConfig, TerminalOption } from './types';

export interface TerminalInit extends RequestInit {
  // The host stops reading a reply body past this many bytes and fails the request.
  maxBodyBytes?: number;
}

export type Fetcher = (url: string, init: TerminalInit) => Promise<Response>;

export const defaultRequestLimitMs = 20_000;
export const maxPages = 200;

// The most reply bytes one list may take in one read (all its pages together). A site of
// thousands of employees takes a few megabytes for them, and a day's punches of such a site some
// 10 MiB; past this bound the read stops, so one synchronisation never holds more than three
// such lists in memory.
export const maxListBytes = 32 * 1024 * 1024;

export function listTooLargeText(path: string): string {
  return `ZKBioTime returned more than ${maxListBytes / (1024 * 1024)} MiB for ${path} in one synchronization; nothing was sent to the backend.`;
}

// The host's text for a reply body cut at the limit it was given.
const bodyLimitText = /larger than the limit of \d+ bytes/;

function isAbort(error: unknown): boolean {
  return (error instanceof DOMException || error instanceof Error) && error.name === 'AbortError';
}

// One request that fails with "Request timed out after {s}s: {url}" when no reply has arrived
// within the limit; other failures are passed on unchanged.
export async function fetchWithTimeout(
  fetcher: Fetcher,
  url: string,
  init: TerminalInit,
  limitMs: number = defaultRequestLimitMs,
): Promise<Response> {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), limitMs);
  try {
    return await fetcher(url, { ...init, signal: controller.signal });
  } catch (error) {
    if (controller.signal.aborted || isAbort(error)) {
      throw new ActionFailure(`Request timed out after ${Math.round(limitMs / 1000)}s: ${url}`);
    }
    throw error;
  } finally {
    clearTimeout(timer);
  }
}

// Whether the text before the path (scheme, "://" and authority) is written plainly: no
// backslash, "@", white space or control character. The page's URL parser and the host's read
// such addresses differently ("http://127.0.0.1:81\@localhost:8000" is port 81 to one and
// user "127.0.0.1" on localhost:8000 to the other), so they are refused rather than read.
function plainAuthority(text: string): boolean {
  const schemeEnd = text.indexOf('://');
  if (schemeEnd < 0) return false;
  const rest = text.slice(schemeEnd + 3);
  const pathStart = rest.search(/[/?#]/);
  const head = text.slice(0, schemeEnd + 3) + (pathStart < 0 ? rest : rest.slice(0, pathStart));
  return !/[\\@\s\u0000-\u001f\u007f]/.test(head);
}

// The address as it is sent to the terminal server, or null when it is refused. The server is
// admitted only on the loopback address (as a number or by its name), port 81, plain HTTP,
// without user information; the test is on the parsed address, and what is sent is that parsed
// address as the parser writes it, so the host reads exactly what was checked.
export function checkedTerminalUrl(url: string): string | null {
  if (!plainAuthority(url)) return null;
  let parsed: URL;
  try {
    parsed = new URL(url);
  } catch {
    return null;
  }
  const allowed =
    parsed.protocol === 'http:' &&
    (parsed.hostname === '127.0.0.1' || parsed.hostname === 'localhost') &&
    parsed.port === '81' &&
    parsed.username === '' &&
    parsed.password === '';
  return allowed ? parsed.href : null;
}

export function terminalUrlAllowed(url: string): boolean {
  return checkedTerminalUrl(url) !== null;
}

// The terminal server's address as the log and the notices show it: its origin (scheme, host,
// port) only, never a user name, a password or a path.
export function terminalOrigin(baseUrl: string): string {
  try {
    const parsed = new URL(baseUrl);
    if (parsed.host !== '') return `${parsed.protocol}//${parsed.host}`;
  } catch {
    // falls through
  }
  return '(an address that cannot be read)';
}

export function trimOneSlash(url: string): string {
  return url.endsWith('/') ? url.slice(0, -1) : url;
}

export function terminalUrl(baseUrl: string, path: string, query: Array<[string, string]> = []): string {
  const params = new URLSearchParams(query).toString();
  return trimOneSlash(baseUrl) + path + (params ? `?${params}` : '');
}

// The page length: `page_size`, 100 when it is 0 or absent, held between 10 and 500.
export function pageLimit(pageSize: number | null | undefined): number {
  const size = typeof pageSize === 'number' && Number.isFinite(pageSize) && pageSize !== 0 ? pageSize : 100;
  return Math.min(500, Math.max(10, Math.trunc(size)));
}

function record(value: unknown): Record<string, unknown> | null {
  return value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
}

export function terminalErrorText(body: unknown, fallback: string): string {
  const reply = record(body);
  if (typeof reply?.detail === 'string') return reply.detail;
  if (typeof reply?.message === 'string') return reply.message;
  return fallback;
}

export interface TerminalRequest {
  method?: string;
  query?: Array<[string, string]>;
  json?: unknown;
  // The most bytes the reply body may have; a longer one fails with BodyTooLarge.
  maxBodyBytes?: number;
}

// A reply body past the limit the request was made with.
export class BodyTooLarge extends Error {
  constructor() {
    super('');
    this.name = 'BodyTooLarge';
  }
}

// One request to the terminal server, sent to the address as checked. A refused address or a
// request without a reply fails with a TransportFailure; the time limit with its own text.
export async function terminalFetch(
  fetcher: Fetcher,
  config: ConnectorConfig,
  path: string,
  { method = 'GET', query = [], json, maxBodyBytes }: TerminalRequest = {},
): Promise<Response> {
  const url = checkedTerminalUrl(terminalUrl(config.base_url, path, query));
  if (url === null) throw new TransportFailure();
  const headers: Record<string, string> = { Authorization: `Token ${config.api_token}`, Accept: 'application/json' };
  if (json !== undefined) headers['Content-Type'] = 'application/json';
  try {
    return await fetchWithTimeout(fetcher, url, {
      method,
      headers,
      body: json === undefined ? undefined : JSON.stringify(json),
      redirect: 'error',
      ...(maxBodyBytes !== undefined ? { maxBodyBytes } : {}),
    });
  } catch (error) {
    if (error instanceof ActionFailure) throw error;
    if (error instanceof Error && bodyLimitText.test(error.message)) throw new BodyTooLarge();
    throw new TransportFailure();
  }
}

// The reply body as JSON (none when it is not JSON) and its length in bytes.
async function readSizedJson(response: Response): Promise<{ body: unknown; bytes: number }> {
  let bytes: Uint8Array;
  try {
    bytes = new Uint8Array(await response.arrayBuffer());
  } catch {
    return { body: undefined, bytes: 0 };
  }
  let body: unknown;
  try {
    const text = new TextDecoder().decode(bytes);
    body = text ? JSON.parse(text) : undefined;
  } catch {
    body = undefined;
  }
  return { body, bytes: bytes.length };
}

// Every row object of one list, page by page. Stops on an empty page; with a numeric `count`
// once as many items have been seen; without one (or with `count` null) after a page shorter
// than the limit; and on a 404 for a page after the first (the server's "Invalid page." past
// the end). More than 200 pages, or more than `maxListBytes` of replies, fail the read; the host
// is told the bytes left, so it stops reading a page that would pass them.
export async function readZkPages(
  fetcher: Fetcher,
  config: ConnectorConfig,
  path: string,
  ordering?: string,
): Promise<Record<string, unknown>[]> {
  const limit = pageLimit(config.page_size);
  const rows: Record<string, unknown>[] = [];
  let seen = 0;
  let bytesLeft = maxListBytes;
  for (let page = 1; page <= maxPages; page += 1) {
    const query: Array<[string, string]> = [
      ['page', String(page)],
      ['limit', String(limit)],
    ];
    if (ordering) query.push(['ordering', ordering]);
    let response: Response;
    try {
      response = await terminalFetch(fetcher, config, path, { query, maxBodyBytes: bytesLeft });
    } catch (error) {
      if (error instanceof BodyTooLarge) throw new ActionFailure(listTooLargeText(path));
      throw error;
    }
    const { body, bytes } = await readSizedJson(response);
    if (bytes > bytesLeft) throw new ActionFailure(listTooLargeText(path));
    bytesLeft -= bytes;
    if (!response.ok) {
      if (response.status === 404 && page > 1) return rows;
      throw new ActionFailure(terminalErrorText(body, `ZKBioTime request failed (${response.status}).`));
    }
    const reply = record(body);
    const items = reply?.data ?? reply?.results ?? [];
    if (!Array.isArray(items)) throw new ActionFailure('ZKBioTime returned an unexpected response.');
    for (const item of items) {
      const row = record(item);
      if (row) rows.push(row);
    }
    seen += items.length;
    if (items.length === 0) return rows;
    const count = typeof reply?.count === 'number' ? reply.count : null;
    if (count !== null ? seen >= count : items.length < limit) return rows;
  }
  throw new ActionFailure('ZKBioTime returned too many pages for one safe synchronization.');
}

export const terminalPaths = {
  terminals: '/iclock/api/terminals/',
  employees: '/personnel/api/employees/',
  transactions: '/iclock/api/transactions/',
  departments: '/personnel/api/departments/',
  areas: '/personnel/api/areas/',
} as const;

export interface BiometricSnapshot {
  devices: Record<string, unknown>[];
  employees: Record<string, unknown>[];
  transactions: Record<string, unknown>[];
}

// The three lists at once; the first to fail fails the snapshot.
export async function readZkSnapshot(fetcher: Fetcher, config: ConnectorConfig): Promise<BiometricSnapshot> {
  const [devices, employees, transactions] = await Promise.all([
    readZkPages(fetcher, config, terminalPaths.terminals),
    readZkPages(fetcher, config, terminalPaths.employees),
    readZkPages(fetcher, config, terminalPaths.transactions, '-id'),
  ]);
  return { devices, employees, transactions };
}

const idText = (value: unknown) => (value === null || value === undefined ? '' : String(value));
const nonEmptyText = (value: unknown) => (typeof value === 'string' && value !== '' ? value : null);

export function departmentOptions(rows: Record<string, unknown>[]): TerminalOption[] {
  return rows.map((row) => ({
    id: idText(row.id),
    name: nonEmptyText(row.dept_name) ?? nonEmptyText(row.name) ?? `Department ${idText(row.id)}`,
  }));
}

export function areaOptions(rows: Record<string, unknown>[]): TerminalOption[] {
  return rows.map((row) => ({
    id: idText(row.id),
    name: nonEmptyText(row.area_name) ?? nonEmptyText(row.name) ?? `Area ${idText(row.id)}`,
  }));
}

// The department and area options of the connection view, read at the same time.
export async function readTerminalOptions(
  fetcher: Fetcher,
  config: ConnectorConfig,
): Promise<{ departments: TerminalOption[]; areas: TerminalOption[] }> {
  const [departments, areas] = await Promise.all([
    readZkPages(fetcher, config, terminalPaths.departments),
    readZkPages(fetcher, config, terminalPaths.areas),
  ]);
  return { departments: departmentOptions(departments), areas: areaOptions(areas) };
}
