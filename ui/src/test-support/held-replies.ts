// For unit tests: the web view's fetch replaced by one whose replies wait until the test sends
// them, so that replies can arrive in any order.
import { vi } from 'vitest';

export interface HeldRequest {
  url: URL;
  method: string;
  body: unknown;
  reply(status: number, body: unknown): Promise<void>;
}

export function holdReplies() {
  const held: HeldRequest[] = [];
  const fetchStub = vi.fn((input: string | URL | Request, init?: RequestInit) => {
    return new Promise<Response>((resolve) => {
      const text = typeof init?.body === 'string' ? init.body : null;
      held.push({
        url: new URL(String(input)),
        method: init?.method ?? 'GET',
        body: text === null ? undefined : JSON.parse(text),
        reply: async (status, body) => {
          resolve(new Response(JSON.stringify(body), { status, headers: { 'content-type': 'application/json' } }));
          // Lets the awaiting code read the reply and set its state.
          await new Promise((done) => setTimeout(done, 0));
        },
      });
    });
  });
  vi.stubGlobal('fetch', fetchStub);
  return {
    held,
    // The held requests to a path, oldest first.
    to: (path: string) => held.filter((request) => request.url.pathname === path),
    restore: () => vi.unstubAllGlobals(),
  };
}
