// The backend client: the one module that builds backend addresses and headers. Path segments
// taken from data are always percent-encoded and query strings are built with URLSearchParams,
// so no value can change which resource a request reaches.
import { apiBaseUrl } from './config';
import { hostFetch } from './host';

export type QueryValue = string | number | boolean | null | undefined;
export type Query = URLSearchParams | Record<string, QueryValue>;

// "/a/b/c" from segments, each encoded on its own.
export function apiPath(...segments: Array<string | number>): string {
  return segments.map((segment) => '/' + encodeURIComponent(String(segment))).join('');
}

function queryString(query: Query | undefined): string {
  if (!query) return '';
  let params: URLSearchParams;
  if (query instanceof URLSearchParams) {
    params = query;
  } else {
    params = new URLSearchParams();
    for (const [name, value] of Object.entries(query)) {
      if (value !== undefined && value !== null) params.append(name, String(value));
    }
  }
  const text = params.toString();
  return text ? `?${text}` : '';
}

// The full address of a backend path ("/auth/login" or one made by apiPath).
export function apiUrl(path: string, query?: Query, base: string = apiBaseUrl): string {
  return base + path + queryString(query);
}

// The backend's WebSocket address for a path: ws for http, wss for https.
export function apiSocketUrl(path: string, query?: Query, base: string = apiBaseUrl): string {
  let origin = base.replace(/^http:/, 'ws:').replace(/^https:/, 'wss:');
  if (origin.endsWith('/')) origin = origin.slice(0, -1);
  return origin + path + queryString(query);
}

export function bearer(token: string): string {
  return `Bearer ${token}`;
}

export interface BackendRequest {
  method?: string;
  token?: string;
  // Sent as JSON text with the content type application/json.
  json?: unknown;
  query?: Query;
  headers?: Record<string, string>;
  // "host": through the host's HTTP plugin (held to its allow list); "webview": the web view's
  // own request (held to the content-security policy).
  transport?: 'host' | 'webview';
  // Bounds the connection only (host transport).
  connectTimeoutMs?: number;
  signal?: AbortSignal;
}

// One backend request. Resolves with the Response whatever its status; rejects (TypeError) when
// there is no reply at all.
export function backendFetch(path: string, request: BackendRequest = {}): Promise<Response> {
  const headers: Record<string, string> = { ...request.headers };
  if (request.token !== undefined) headers.Authorization = bearer(request.token);
  let body: string | undefined;
  if (request.json !== undefined) {
    headers['Content-Type'] = 'application/json';
    body = JSON.stringify(request.json);
  }
  const url = apiUrl(path, request.query);
  const init: RequestInit = { method: request.method ?? 'GET', headers, body, signal: request.signal };
  if (request.transport === 'webview') return fetch(url, init);
  return hostFetch(url, { ...init, connectTimeoutMs: request.connectTimeoutMs });
}

// The reply's JSON value; `undefined` when the body is empty or not JSON.
export async function readJson(response: Response): Promise<unknown> {
  try {
    const text = await response.text();
    return text ? JSON.parse(text) : undefined;
  } catch {
    return undefined;
  }
}

// The reply's JSON object; an empty object when the body is not a JSON object.
export async function readJsonObject(response: Response): Promise<Record<string, unknown>> {
  const value = await readJson(response);
  return value !== null && typeof value === 'object' && !Array.isArray(value)
    ? (value as Record<string, unknown>)
    : {};
}

// A `detail` reply field as text: texts as they are, lists of validation items as their
// messages joined, anything else empty.
export function detailText(detail: unknown): string {
  if (typeof detail === 'string') return detail;
  if (Array.isArray(detail)) {
    return detail
      .map((item) =>
        typeof item === 'string'
          ? item
          : item && typeof item === 'object' && typeof (item as { msg?: unknown }).msg === 'string'
            ? (item as { msg: string }).msg
            : '',
      )
      .filter(Boolean)
      .join('; ');
  }
  return '';
}
