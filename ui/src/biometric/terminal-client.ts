// The attendance-terminal server client: requests with a time limit, the allow list of the
// server's address, and the paged reader of its lists. Requests go through the host's HTTP
// plugin (the caller passes it in as `fetcher`) and never follow a redirect, so the `Token`
// header goes to the checked address only.
import { readJson } from '../shared/backend';
import { ActionFailure, TransportFailure } from './failure';
import type { ConnectorConfig, TerminalOption } from './types';

export type Fetcher = (url: string, init: RequestInit) => Promise<Response>;

export const defaultRequestLimitMs = 20_000;
export const maxPages = 200;

function isAbort(error: unknown): boolean {
  return (error instanceof DOMException || error instanceof Error) && error.name === 'AbortError';
}

// One request that fails with "Request timed out after {s}s: {url}" when no reply has arrived
// within the limit; other failures are passed on unchanged.
export async function fetchWithTimeout(
  fetcher: Fetcher,
  url: string,
  init: RequestInit,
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

// The terminal server is admitted only on the loopback address (as a number or by its name),
// port 81, plain HTTP, without user information. The test is on the parsed address, so
// "http://127.0.0.1:81@elsewhere/" (user "127.0.0.1" on host "elsewhere") and look-alike hosts
// fail.
export function terminalUrlAllowed(url: string): boolean {
  let parsed: URL;
  try {
    parsed = new URL(url);
  } catch {
    return false;
  }
  return (
    parsed.protocol === 'http:' &&
    (parsed.hostname === '127.0.0.1' || parsed.hostname === 'localhost') &&
    parsed.port === '81' &&
    parsed.username === '' &&
    parsed.password === ''
  );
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
}

// One request to the terminal server. A refused address or a request without a reply fails
// with a TransportFailure; the time limit with its own text.
export async function terminalFetch(
  fetcher: Fetcher,
  config: ConnectorConfig,
  path: string,
  { method = 'GET', query = [], json }: TerminalRequest = {},
): Promise<Response> {
  const url = terminalUrl(config.base_url, path, query);
  if (!terminalUrlAllowed(url)) throw new TransportFailure();
  const headers: Record<string, string> = { Authorization: `Token ${config.api_token}`, Accept: 'application/json' };
  if (json !== undefined) headers['Content-Type'] = 'application/json';
  try {
    return await fetchWithTimeout(fetcher, url, {
      method,
      headers,
      body: json === undefined ? undefined : JSON.stringify(json),
      redirect: 'error',
    });
  } catch (error) {
    if (error instanceof ActionFailure) throw error;
    throw new TransportFailure();
  }
}

// Every row object of one list, page by page. Stops on an empty page; with a numeric `count`
// once as many items have been seen; without one (or with `count` null) after a page shorter
// than the limit; and on a 404 for a page after the first (the server's "Invalid page." past
// the end). More than 200 pages fail the read.
export async function readZkPages(
  fetcher: Fetcher,
  config: ConnectorConfig,
  path: string,
  ordering?: string,
): Promise<Record<string, unknown>[]> {
  const limit = pageLimit(config.page_size);
  const rows: Record<string, unknown>[] = [];
  let seen = 0;
  for (let page = 1; page <= maxPages; page += 1) {
    const query: Array<[string, string]> = [
      ['page', String(page)],
      ['limit', String(limit)],
    ];
    if (ordering) query.push(['ordering', ordering]);
    const response = await terminalFetch(fetcher, config, path, { query });
    const body = await readJson(response);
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
