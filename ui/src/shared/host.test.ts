import { describe, expect, it } from 'vitest';
import { installFakeHost } from '../test-support/fake-host';
import { hostFetch } from './host';

describe('hostFetch', () => {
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
});
