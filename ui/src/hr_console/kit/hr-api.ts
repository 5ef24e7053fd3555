// The HR console's way to the backend: the web view's own requests (held to the content-security
// policy), each with the bearer token and JSON bodies, without time limits or retries.
import { apiPath, backendFetch, readJson, type Query } from '../../shared/backend';

export interface HrReply {
  ok: boolean;
  status: number;
  // The reply's JSON value; undefined when the body is empty or not JSON.
  body: unknown;
}

export interface HrRequest {
  method?: 'GET' | 'POST' | 'PUT' | 'PATCH' | 'DELETE';
  json?: unknown;
  query?: Query;
}

// One request; rejects only when no reply arrived (a network failure).
export async function hrRequest(token: string, path: string, request: HrRequest = {}): Promise<HrReply> {
  const response = await backendFetch(path, { ...request, token, transport: 'webview' });
  return { ok: response.ok, status: response.status, body: await readJson(response) };
}

// The body as an object; anything else (a list, a text, nothing) reads as an empty object.
export function replyObject(body: unknown): Record<string, unknown> {
  return body !== null && typeof body === 'object' && !Array.isArray(body) ? (body as Record<string, unknown>) : {};
}

// A text field of a reply, or empty.
export function replyText(body: unknown, field: string): string {
  const value = replyObject(body)[field];
  return typeof value === 'string' ? value : '';
}

// The message of a thrown failure, or the fallback when it has none.
export function failureMessage(error: unknown, fallback: string): string {
  if (error instanceof Error && error.message) return error.message;
  if (typeof error === 'string' && error) return error;
  return fallback;
}

export { apiPath };

// A list reply as a list; anything else counts as an empty list.
export function listOrEmpty<T>(body: unknown): T[] {
  return Array.isArray(body) ? (body as T[]) : [];
}

// A GET whose reply is kept only when it is a success; every failure reads as `empty`. For lists
// whose failures the console does not report.
export async function quietGet<T>(token: string, path: string, read: (body: unknown) => T, empty: T, query?: HrRequest['query']): Promise<T> {
  try {
    const reply = await hrRequest(token, path, { query });
    return reply.ok ? read(reply.body) : empty;
  } catch {
    return empty;
  }
}
