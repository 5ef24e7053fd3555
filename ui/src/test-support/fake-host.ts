// A stand-in for the desktop host's bridge in unit tests: records every command and answers
// the HTTP plugin's fetch from a function of the request.

export interface FakeHttpRequest {
  method: string;
  url: string;
  headers: Record<string, string>;
  body: string | null;
}

export type FakeHttpReply = { status: number; body?: unknown } | 'no-reply';

export interface FakeHost {
  calls: Array<{ name: string; args: Record<string, unknown> }>;
  requests: FakeHttpRequest[];
  commandNames(): string[];
  // Whether this stand-in is the one the page reaches now.
  isCurrent(): boolean;
}

export interface FakeHostOptions {
  commands?: Record<string, (args: Record<string, unknown>) => unknown>;
  http?: (request: FakeHttpRequest) => FakeHttpReply;
}

function base64(text: string): string {
  return btoa(String.fromCharCode(...new TextEncoder().encode(text)));
}

// The host's kept-records files, one per user: entries in the order first kept. `failure` makes
// every write reject with that reason, as a full disk does; the bounds are the host's.
export interface FakeKeptFiles {
  files: Map<string, Array<{ id: string; record: unknown }>>;
  failure: string | null;
  commands: Record<string, (args: Record<string, unknown>) => unknown>;
}

export function fakeKeptFiles(): FakeKeptFiles {
  const kept: FakeKeptFiles = {
    files: new Map(),
    failure: null,
    commands: {
      load_kept_records: ({ user }) => ({ entries: structuredClone(kept.files.get(String(user)) ?? []) }),
      update_kept_records: ({ user, put, drop }) => {
        if (kept.failure !== null) throw `The kept records could not be saved: ${kept.failure}`;
        const next = [...(kept.files.get(String(user)) ?? [])].filter((e) => !(drop as string[]).includes(e.id));
        for (const entry of put as Array<{ id: string; record: unknown }>) {
          const at = next.findIndex((e) => e.id === entry.id);
          if (at >= 0) next[at] = structuredClone(entry);
          else next.push(structuredClone(entry));
        }
        if (next.length > 2000 || JSON.stringify(next).length > 4 * 1024 * 1024) {
          throw 'The kept records could not be saved: the store would pass its bound';
        }
        kept.files.set(String(user), next);
        return null;
      },
    },
  };
  return kept;
}

export function installFakeHost({ commands = {}, http }: FakeHostOptions = {}): FakeHost {
  const host: FakeHost = {
    calls: [],
    requests: [],
    commandNames: () => host.calls.map((c) => c.name),
    isCurrent: () => window.__VZ_HOST__ === bridge,
  };
  const bridge: NonNullable<typeof window.__VZ_HOST__> = {
    invoke: async (name, args = {}) => {
      host.calls.push({ name, args });
      if (name === 'plugin:http|fetch') {
        const headers: Record<string, string> = {};
        for (const [k, v] of args.headers as [string, string][]) headers[k.toLowerCase()] = v;
        const body = typeof args.body === 'string' ? atob(args.body) : null;
        const request = { method: String(args.method), url: String(args.url), headers, body };
        host.requests.push(request);
        const reply = http ? http(request) : { status: 404, body: { detail: 'Not Found' } };
        if (reply === 'no-reply') throw 'error sending request: connection refused';
        const text = reply.body === undefined ? '' : typeof reply.body === 'string' ? reply.body : JSON.stringify(reply.body);
        return { status: reply.status, statusText: '', headers: [['content-type', 'application/json']], body: base64(text) };
      }
      const handler = commands[name];
      if (!handler) throw `${name} is not available in this build`;
      return handler(args);
    },
    listen: () => () => {},
  };
  window.__VZ_HOST__ = bridge;
  return host;
}
