// Stand-ins for the console's outside world in unit tests: a backend whose answers each test
// sets per call, host commands that record their order, and sounds, alerts and log lines kept.
import { type FakeHost, type FakeKeptFiles, fakeKeptFiles, installFakeHost } from '../../../test-support/fake-host';
import { hostKeptStore, userKey } from '../../../shared/outbox/kept-store';
import { Outbox } from '../../../shared/outbox/outbox';
import { legacyRecords } from '../../../shared/outbox/legacy';
import { consoleApi, type ConsoleApi } from '../console-api';
import type { ConsoleDeps, SharedSession, SoundName } from '../console-deps';

// `delayMs`: the reply comes that long after the request (on the page's clock).
export type Answer = { status: number; body?: unknown; delayMs?: number } | 'no-reply';
type Responder = (...args: unknown[]) => Answer;

export interface FakeWorld {
  deps: ConsoleDeps;
  session: SharedSession;
  // Every call in order: "api:startSession", "host:start_tracking", "play:startTrack", ...
  events: string[];
  apiCalls: Array<{ name: keyof ConsoleApi; args: unknown[] }>;
  alerts: string[];
  errors: unknown[][];
  warnings: unknown[][];
  // The signed-in user's e-mail, new for every world, so that records one test keeps for a later
  // console are not found by the next test.
  owner: string;
  // The user's outbox over the host's kept files (shared by every world, as one computer's are).
  outbox: Outbox;
  answer(name: keyof ConsoleApi, responder: Responder | Answer): void;
  host(name: string, handler: (args?: Record<string, unknown>) => unknown): void;
  emit(event: string, payload: unknown): void;
}

function toResponse(answer: Answer): Promise<Response> {
  if (answer === 'no-reply') return Promise.reject(new TypeError('connection refused'));
  const body =
    answer.body === undefined
      ? ''
      : typeof answer.body === 'string'
        ? answer.body
        : JSON.stringify(answer.body);
  const empty = answer.status === 204 || answer.status === 205 || answer.status === 304;
  const response = new Response(empty ? null : body, { status: answer.status });
  if (!answer.delayMs) return Promise.resolve(response);
  return new Promise((resolve) => setTimeout(() => resolve(response), answer.delayMs));
}

let worlds = 0;

// The computer's kept files, which outlive a program's run.
export const keptFiles: FakeKeptFiles = fakeKeptFiles();
let installedHost: FakeHost | null = null;

// Installs the fake host once per test file (and again when a test has put another in place).
function installKeptFiles(): void {
  if (installedHost && installedHost.isCurrent()) return;
  installedHost = installFakeHost({ commands: keptFiles.commands });
}

// `owner`: the user of an earlier world, for a program that starts again after it.
export function fakeWorld(owner = `user-${(worlds += 1)}@veraro.test`): FakeWorld {
  installKeptFiles();
  const events: string[] = [];
  const apiCalls: FakeWorld['apiCalls'] = [];
  const responders = new Map<string, Responder>();
  const hostHandlers = new Map<string, (args?: Record<string, unknown>) => unknown>();
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  const alerts: string[] = [];
  const errors: unknown[][] = [];
  const warnings: unknown[][] = [];

  const api = {} as Record<string, (token: string, ...args: unknown[]) => Promise<Response>>;
  for (const name of Object.keys(consoleApi) as Array<keyof ConsoleApi>) {
    api[name] = (_token: string, ...args: unknown[]) => {
      events.push(`api:${name}`);
      apiCalls.push({ name, args });
      const responder = responders.get(name);
      return toResponse(responder ? responder(...args) : { status: 200, body: {} });
    };
  }

  const deps: ConsoleDeps = {
    api: api as unknown as ConsoleApi,
    invoke: <T>(name: string, args?: Record<string, unknown>) => {
      events.push(`host:${name}`);
      const handler = hostHandlers.get(name);
      try {
        return Promise.resolve((handler ? handler(args) : null) as T);
      } catch (error) {
        return Promise.reject(error);
      }
    },
    listen: <T>(event: string, handler: (payload: T) => void) => {
      const set = listeners.get(event) ?? new Set();
      listeners.set(event, set);
      const entry = handler as (payload: unknown) => void;
      set.add(entry);
      return () => set.delete(entry);
    },
    play: (sound: SoundName) => events.push(`play:${sound}`),
    alert: (text: string) => alerts.push(text),
    log: {
      error: (...args: unknown[]) => errors.push(args),
      warn: (...args: unknown[]) => warnings.push(args),
    },
  };

  const user = userKey(owner);
  const outbox = new Outbox(user, {
    api: deps.api,
    store: hostKeptStore(user),
    log: deps.log,
    legacy: () => legacyRecords(user),
  });
  outbox.setToken('tok-1');
  worldOutboxes.push(outbox);
  return {
    deps,
    outbox,
    session: { token: 'tok-1', sessionId: null, startedMono: null, idleId: null },
    events,
    apiCalls,
    alerts,
    errors,
    warnings,
    owner,
    answer(name, responder) {
      responders.set(name, typeof responder === 'function' ? responder : () => responder);
    },
    host(name, handler) {
      hostHandlers.set(name, handler);
    },
    emit(event, payload) {
      for (const handler of listeners.get(event) ?? []) handler(payload);
    },
  };
}

const worldOutboxes: Outbox[] = [];

// Ends the timers of every outbox made so far (a test's clean-up: the program's own live on).
export function disposeOutboxes(): void {
  for (const outbox of worldOutboxes.splice(0)) outbox.dispose();
}

// Lets every pending promise callback run (fake timers do not advance microtasks by themselves).
export async function settle(rounds = 20): Promise<void> {
  for (let i = 0; i < rounds; i += 1) await Promise.resolve();
}
