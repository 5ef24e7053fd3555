// Stand-ins for the connector's surroundings in unit tests: a terminal server answering from a
// handler, a backend answering from routes, an in-memory keyring, and the log and notices kept
// for assertions.
import { apiUrl } from '../../shared/backend';
import type { BackendCall, BackendReply } from '../biometric-api';
import type { ConnectorIo } from '../connector-io';
import { cleanLogText } from '../diagnostics';
import type { Fetcher, TerminalInit } from '../terminal-client';
import type { DiagnosticStatus, StatusNotice } from '../types';

export interface SeenTerminalRequest {
  method: string;
  url: URL;
  // The address exactly as the module handed it over.
  sentUrl: string;
  maxBodyBytes: number | undefined;
  headers: Headers;
  body: unknown;
  redirect: RequestRedirect | undefined;
}

// 'too-large': the host's refusal of a reply body past the limit it was given.
export type TerminalHandler = (
  request: SeenTerminalRequest,
) => { status: number; body?: unknown } | 'no-reply' | 'too-large' | Promise<never>;

export function fakeTerminal(handler: TerminalHandler): Fetcher & { seen: SeenTerminalRequest[] } {
  const seen: SeenTerminalRequest[] = [];
  const fetcher = (async (url: string, init: TerminalInit) => {
    const request: SeenTerminalRequest = {
      method: init.method ?? 'GET',
      url: new URL(url),
      sentUrl: url,
      maxBodyBytes: init.maxBodyBytes,
      headers: new Headers(init.headers),
      body: typeof init.body === 'string' ? JSON.parse(init.body) : null,
      redirect: init.redirect,
    };
    seen.push(request);
    const reply = handler(request);
    if (reply instanceof Promise) {
      // Never answers; settles only by the caller's abort.
      return new Promise<Response>((_resolve, reject) => {
        init.signal?.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')));
      });
    }
    if (reply === 'no-reply') throw new TypeError('error sending request: connection refused');
    if (reply === 'too-large') throw new TypeError(`the response body is larger than the limit of ${init.maxBodyBytes} bytes`);
    const text = reply.body === undefined ? '' : typeof reply.body === 'string' ? reply.body : JSON.stringify(reply.body);
    if (init.maxBodyBytes !== undefined && new TextEncoder().encode(text).length > init.maxBodyBytes) {
      throw new TypeError(`the response body is larger than the limit of ${init.maxBodyBytes} bytes`);
    }
    return new Response(text || null, { status: reply.status });
  }) as Fetcher & { seen: SeenTerminalRequest[] };
  fetcher.seen = seen;
  return fetcher;
}

// Pages of `rows` as the terminal server answers them (`page`, `limit` from the query).
export function pagedReply(
  rows: unknown[],
  request: SeenTerminalRequest,
  { count = 'present' }: { count?: 'present' | 'absent' | 'null' } = {},
): { status: number; body: unknown } {
  const page = Number(request.url.searchParams.get('page'));
  const limit = Number(request.url.searchParams.get('limit'));
  const data = rows.slice((page - 1) * limit, page * limit);
  if (page > 1 && data.length === 0) return { status: 404, body: { detail: 'Invalid page.' } };
  const body: Record<string, unknown> = { next: null, previous: null, msg: '', code: 0, data };
  if (count === 'present') body.count = rows.length;
  if (count === 'null') body.count = null;
  return { status: 200, body };
}

export interface SeenBackendCall {
  method: string;
  path: string;
  json: unknown;
  limitMs: number | undefined;
}

export type BackendRoute = (call: SeenBackendCall) => { status: number; body?: unknown } | 'no-reply';

export function fakeBackend(routes: Record<string, BackendRoute>): BackendCall & { seen: SeenBackendCall[] } {
  const seen: SeenBackendCall[] = [];
  const call = (async (method: string, path: string, options = {}) => {
    const entry = { method, path, json: options.json, limitMs: options.limitMs };
    seen.push(entry);
    const route = routes[`${method} ${path}`];
    const reply = route ? route(entry) : { status: 404, body: { detail: 'Not Found' } };
    if (reply === 'no-reply') throw new TypeError('Failed to fetch');
    const result: BackendReply = {
      ok: reply.status >= 200 && reply.status < 300,
      status: reply.status,
      body: reply.body,
      method,
      url: apiUrl(path, options.query),
    };
    return result;
  }) as BackendCall & { seen: SeenBackendCall[] };
  call.seen = seen;
  return call;
}

export interface FakeIo extends ConnectorIo {
  logs: Array<{ stage: string; status: DiagnosticStatus; message: string }>;
  notices: Array<StatusNotice | null>;
  keyring: { value: string | null; refuse: boolean };
}

export function fakeIo({
  call,
  terminal,
  keyring = null,
}: {
  call: BackendCall;
  terminal: Fetcher;
  keyring?: string | null;
}): FakeIo {
  const io: FakeIo = {
    call,
    terminal,
    logs: [],
    notices: [],
    keyring: { value: keyring, refuse: false },
    credentials: {
      load: async () => {
        if (io.keyring.refuse) throw 'Unable to read the trusted connector from the system keyring: locked';
        return io.keyring.value;
      },
      save: async (text) => {
        if (io.keyring.refuse) throw 'Unable to save the trusted connector in the system keyring: locked';
        io.keyring.value = text;
      },
      clear: async () => {
        if (io.keyring.refuse) throw 'Unable to remove the trusted connector from the system keyring: locked';
        io.keyring.value = null;
      },
    },
    // As the module's log, addresses lose their user information; known secrets are NOT
    // hidden here, so a test sees any secret an operation itself puts into a line.
    log: (stage, status, message) => io.logs.push({ stage, status, message: cleanLogText(message) }),
    notify: (notice) => io.notices.push(notice),
    installationId: () => 'install-1',
    deviceName: () => 'Linux HR computer',
    today: () => '2026-07-12',
  };
  return io;
}
