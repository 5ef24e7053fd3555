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
}

export interface FakeHostOptions {
  commands?: Record<string, (args: Record<string, unknown>) => unknown>;
  http?: (request: FakeHttpRequest) => FakeHttpReply;
}

function base64(text: string): string {
  return btoa(String.fromCharCode(...new TextEncoder().encode(text)));
}

export function installFakeHost({ commands = {}, http }: FakeHostOptions = {}): FakeHost {
  const host: FakeHost = {
    calls: [],
    requests: [],
    commandNames: () => host.calls.map((c) => c.name),
  };
  window.__VZ_HOST__ = {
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
  return host;
}
