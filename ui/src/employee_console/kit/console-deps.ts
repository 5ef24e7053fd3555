// What the console's engines need from the outside world, gathered in one object so that tests
// can hand them fakes: the backend client, the host's commands and events, sounds, the alert
// box and the console log.
import type { ConsoleApi } from './console-api';

export type SoundName = 'startTrack' | 'stopTrack' | 'screenshot' | 'logout';

export type SessionId = number | string;

export interface ConsoleDeps {
  api: ConsoleApi;
  invoke<T = unknown>(name: string, args?: Record<string, unknown>): Promise<T>;
  listen<T>(event: string, handler: (payload: T) => void): () => void;
  play(sound: SoundName): void;
  alert(text: string): void;
  log: { error(...args: unknown[]): void; warn(...args: unknown[]): void };
}

// The tracking facts that several engines read at the moment they build a request; kept outside
// the rendered state so that a request always sees the latest value.
export interface SharedSession {
  token: string;
  sessionId: SessionId | null;
  // The monotonic time the held session began (performance.now()), or null.
  startedMono: number | null;
  // The outbox entry of the idle period open now.
  idleId: string | null;
}

// The reply's JSON; throws when the body is not JSON, which the callers treat as a failure.
export async function replyJson(response: Response): Promise<unknown> {
  return JSON.parse(await response.text());
}

export function isRecord(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

// The text of a caught failure: host and plugin rejections are plain texts.
export function failureText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  return String(error);
}

// Whether a refused request may succeed when sent again later: no reply at all (null), a server
// error, a time-out, a rate limit, or an expired sign-in (the heartbeat signs out soon after, and
// until then the data stays). Any other 4xx is a refusal for good.
export function mayRetryLater(status: number | null): boolean {
  if (status === null) return true;
  if (status >= 500) return true;
  if (status === 401 || status === 408 || status === 429) return true;
  return status < 400;
}

export function sleep(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}
