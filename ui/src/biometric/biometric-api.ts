// The module's backend requests: the web view's own requests (held to the content-security
// policy), bearer token, JSON bodies, no time limit unless one is given. Every id in a path is
// encoded and every query built with URLSearchParams by the shared backend client.
import { apiPath, apiUrl, backendFetch, readJson, type Query } from '../shared/backend';
import { apiBaseUrl } from '../shared/config';
import { httpErrorText, replyDetailText } from './biometric-text';
import { ActionFailure } from './failure';
import { fetchWithTimeout } from './terminal-client';

export interface BackendReply {
  ok: boolean;
  status: number;
  body: unknown;
  method: string;
  url: string;
}

export interface CallOptions {
  query?: Query;
  json?: unknown;
  limitMs?: number;
}

export type BackendCall = (method: string, path: string, options?: CallOptions) => Promise<BackendReply>;

export function createBackendCall(token: string): BackendCall {
  return async (method, path, { query, json, limitMs } = {}) => {
    const url = apiUrl(path, query, apiBaseUrl);
    const send = (signal?: AbortSignal | null) =>
      backendFetch(path, { method, token, json, query, transport: 'webview', signal: signal ?? undefined });
    const response =
      limitMs === undefined ? await send() : await fetchWithTimeout((_u, init) => send(init.signal), url, {}, limitMs);
    return { ok: response.ok, status: response.status, body: await readJson(response), method, url };
  };
}

// The reply when its status is 2xx; otherwise the failure with `httpErrorText`.
export function requireOk(reply: BackendReply): BackendReply {
  if (!reply.ok) throw new ActionFailure(httpErrorText(reply.status, reply.body, reply.method, reply.url));
  return reply;
}

// The reply when its status is 2xx; otherwise the failure with the reply's own detail.
export function requireOkDetail(reply: BackendReply, fallback: string): BackendReply {
  if (!reply.ok) throw new ActionFailure(replyDetailText(reply.body, fallback));
  return reply;
}

export function objectOf(body: unknown): Record<string, unknown> {
  return body !== null && typeof body === 'object' && !Array.isArray(body) ? (body as Record<string, unknown>) : {};
}

export function listOf<T>(value: unknown): T[] {
  return Array.isArray(value) ? (value as T[]) : [];
}

// The reply's `message` when it is a non-empty text, else `fallback`.
export function replyMessage(body: unknown, fallback: string): string {
  const message = objectOf(body).message;
  return typeof message === 'string' && message !== '' ? message : fallback;
}

export const biometricPaths = {
  overview: '/biometric/overview',
  unlock: '/biometric/local-connector/unlock',
  trust: '/biometric/local-connector/trust',
  autoUnlock: '/biometric/local-connector/auto-unlock',
  revoke: '/biometric/local-connector/revoke',
  ingest: '/biometric/local-connector/ingest',
  pending: '/biometric/provisioning/pending',
  complete: (id: string | number) => apiPath('biometric', 'provisioning', id, 'complete'),
  summaries: '/biometric/summaries',
  adjust: (id: string | number) => apiPath('biometric', 'summaries', id, 'adjust'),
  revert: (id: string | number) => apiPath('biometric', 'summaries', id, 'revert'),
  editHistory: '/biometric/employees/edit-history',
  ignore: (id: string | number) => apiPath('biometric', 'punches', id, 'ignore'),
  unignore: (id: string | number) => apiPath('biometric', 'punches', id, 'unignore'),
  mapping: (id: string | number) => apiPath('biometric', 'mappings', id),
  settings: '/biometric/settings',
  trackingSessions: '/tracking/hr/sessions',
  trackingByDate: '/tracking/hr/sessions-by-date',
} as const;
