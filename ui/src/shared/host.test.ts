import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../test-support/fake-host';
import { hostFetch, invoke } from './host';

describe('hostFetch', () => {
  afterEach(() => vi.unstubAllGlobals());

  const heldReply = (bodyPath: string) => ({
    invoke: () => Promise.resolve({ status: 200, statusText: 'OK', headers: [['content-type', 'application/json']], bodyPath }),
    listen: () => () => {},
  });

  it('reads a body the host holds once, from its path, as a stream', async () => {
    const read = vi.fn(() => Promise.resolve(new Response('{"rows":[1,2,3]}')));
    vi.stubGlobal('fetch', read);
    window.__VZ_HOST__ = heldReply('/.vz-reply/0123');
    const response = await hostFetch('http://localhost:8000/employees');
    expect(read).toHaveBeenCalledWith('/.vz-reply/0123', { cache: 'no-store', headers: { 'X-VZ-Held-Body': 'read' } });
    expect(response.status).toBe(200);
    expect(response.headers.get('content-type')).toBe('application/json');
    expect(await response.json()).toEqual({ rows: [1, 2, 3] });
  });

  it('fails as a network failure when the held body cannot be read', async () => {
    for (const read of [() => Promise.resolve(new Response(null, { status: 404 })), () => Promise.reject(new TypeError('Load failed'))]) {
      vi.stubGlobal('fetch', read);
      window.__VZ_HOST__ = heldReply('/.vz-reply/gone');
      await expect(hostFetch('http://localhost:8000/employees')).rejects.toThrow('The reply body could not be read');
    }
  });

  it('with redirect "error" asks the host not to follow, and a redirect reply fails', async () => {
    const host = installFakeHost({ http: () => ({ status: 302, body: '' }) });
    await expect(hostFetch('http://127.0.0.1:81/x', { redirect: 'error' })).rejects.toBeInstanceOf(TypeError);
    expect(host.calls[0].args.followRedirects).toBe(false);
    const followed = await hostFetch('http://127.0.0.1:81/x');
    expect(followed.status).toBe(302);
    expect(host.calls[1].args).not.toHaveProperty('followRedirects');
  });

  it('an abort rejects at once with an AbortError', async () => {
    window.__VZ_HOST__ = { invoke: () => new Promise(() => {}), listen: () => () => {} };
    const controller = new AbortController();
    const pending = hostFetch('http://127.0.0.1:81/x', { signal: controller.signal });
    controller.abort();
    await expect(pending).rejects.toMatchObject({ name: 'AbortError' });
  });

  // A host whose fetch answers only when the test says so; every call is recorded.
  function slowHost() {
    const calls: Array<{ name: string; args: Record<string, unknown> }> = [];
    let answer: (reply: unknown) => void = () => {};
    window.__VZ_HOST__ = {
      invoke: (name, args = {}) => {
        calls.push({ name, args });
        if (name !== 'plugin:http|fetch') return Promise.resolve(null);
        return new Promise((resolve) => {
          answer = resolve;
        });
      },
      listen: () => () => {},
    };
    const held = { status: 200, statusText: 'OK', headers: [], bodyPath: '/.vz-reply/77' };
    return { calls, answer: (reply: unknown = held) => answer(reply), namesOf: () => calls.map((c) => c.name) };
  }

  it('an abort ends the host transfer of that request', async () => {
    const host = slowHost();
    const controller = new AbortController();
    const pending = hostFetch('http://127.0.0.1:81/x', { signal: controller.signal });
    await vi.waitFor(() => expect(host.namesOf()).toEqual(['plugin:http|fetch']));
    controller.abort();
    await expect(pending).rejects.toMatchObject({ name: 'AbortError' });
    const requestId = host.calls[0].args.requestId;
    expect(typeof requestId).toBe('string');
    expect(host.calls[1]).toEqual({ name: 'plugin:http|cancel', args: { requestId } });
  });

  it('a held body that reaches the page after its abort is dropped on the host', async () => {
    const host = slowHost();
    const controller = new AbortController();
    const pending = hostFetch('http://localhost:8000/employees', { signal: controller.signal });
    await vi.waitFor(() => expect(host.namesOf()).toEqual(['plugin:http|fetch']));
    controller.abort();
    await expect(pending).rejects.toMatchObject({ name: 'AbortError' });
    host.answer();
    await vi.waitFor(() => expect(host.calls.at(-1)).toEqual({ name: 'plugin:http|cancel_body', args: { bodyPath: '/.vz-reply/77' } }));
  });

  it('an abort while the held body is being fetched drops it on the host', async () => {
    const host = slowHost();
    vi.stubGlobal('fetch', (_path: string, init: RequestInit) => new Promise((_resolve, reject) => {
      init.signal?.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')));
    }));
    const controller = new AbortController();
    const pending = hostFetch('http://localhost:8000/employees', { signal: controller.signal });
    await vi.waitFor(() => expect(host.namesOf()).toEqual(['plugin:http|fetch']));
    host.answer();
    await new Promise((resolve) => setTimeout(resolve, 0));
    controller.abort();
    await expect(pending).rejects.toMatchObject({ name: 'AbortError' });
    expect(host.namesOf()).toEqual(['plugin:http|fetch', 'plugin:http|cancel_body']);
    expect(host.calls[1].args).toEqual({ bodyPath: '/.vz-reply/77' });
  });
});

describe('invoke', () => {
  afterEach(() => {
    delete window.__VZ_HOST__;
  });

  // What the host is sent for `args`, as the bridge's JSON text carries it.
  async function sent(args: Record<string, unknown>): Promise<unknown> {
    const invoked = vi.fn((_name: string, _args?: Record<string, unknown>) => Promise.resolve(null));
    window.__VZ_HOST__ = { invoke: invoked, listen: () => () => {} };
    await invoke('save_hr_report_pdf', args);
    return invoked.mock.calls[0][1];
  }

  it.each([
    ['a high surrogate at the end', { name: 'Amal \ud83d' }, { name: 'Amal \ufffd' }],
    ['a low surrogate first', { name: '\ude00 Amal' }, { name: '\ufffd Amal' }],
    ['a pair in the wrong order', { name: '\ude00\ud83d' }, { name: '\ufffd\ufffd' }],
    ['a whole pair, kept', { name: 'Amal \ud83d\ude00' }, { name: 'Amal 😀' }],
    ['deep in objects and arrays', { payload: { employees: [{ name: 'Amal \ud83d', id: 1 }], top: [['\udc00']] } },
      { payload: { employees: [{ name: 'Amal \ufffd', id: 1 }], top: [['\ufffd']] } }],
    ['in a key', { payload: { 'Amal \ud83d': 'x' } }, { payload: { 'Amal \ufffd': 'x' } }],
    ['beside values that are not texts', { a: 1, b: true, c: null, d: ['x', 2.5], e: 'y\ud800' },
      { a: 1, b: true, c: null, d: ['x', 2.5], e: 'y\ufffd' }],
  ])('%s: every text it sends is well formed', async (_name, args, expected) => {
    const out = await sent(args);
    expect(out).toEqual(expected);
    expect(JSON.stringify(out)).not.toMatch(/\\ud[89a-f]/i);
  });

  it('keeps a "__proto__" key of a copied object as a key', async () => {
    const out = await sent(JSON.parse('{"__proto__": {"x": 1}, "name": "Amal \\ud83d"}') as Record<string, unknown>);
    expect(JSON.stringify(out)).toBe('{"__proto__":{"x":1},"name":"Amal \ufffd"}');
  });

  it('sends arguments that are already well formed as they are, uncopied', async () => {
    const args = { payload: { employees: [{ name: 'Amal 😀', id: 1 }] }, when: new Date(0) };
    expect(await sent(args)).toBe(args);
  });
});
