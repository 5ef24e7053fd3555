// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { autoUnlockConnector, configAfterSave, needsReauthorization, revokeTrustedComputer, unlockConnector } from './connector';
import { fakeBackend, fakeIo, fakeTerminal, pagedReply, type BackendRoute, type TerminalHandler } from './testing/fake-io';

const secret = 'conn-secret-xyz-987';
const apiToken = 'tok-terminal-123456';
const password = 'Hr-Secret-Pass!';
const config = { base_url: 'http://127.0.0.1:81', api_token: apiToken, page_size: 100, sync_interval_minutes: 5, auto_sync_enabled: true };
const storedCredential = JSON.stringify({ installation_id: 'install-1', connector_secret: secret });
const twoTerminals: TerminalHandler = (r) => pagedReply([{ sn: 'A1' }, { sn: 'B2' }], r);

function world({ routes = {}, terminal = twoTerminals, keyring = null as string | null } = {}) {
  const call = fakeBackend({
    'POST /biometric/local-connector/unlock': () => ({ status: 200, body: config }),
    'POST /biometric/local-connector/trust': () => ({ status: 200, body: { installation_id: 'install-1', connector_secret: secret } }),
    'POST /biometric/local-connector/auto-unlock': () => ({ status: 200, body: config }),
    'POST /biometric/local-connector/revoke': () => ({ status: 204 }),
    ...routes,
  });
  const io = fakeIo({ call, terminal: fakeTerminal(terminal), keyring });
  return { io, call };
}

describe('unlock', () => {
  it('with "Always connect" it trusts this computer and keeps the credential in the keyring', async () => {
    const { io, call } = world();
    const connected = await unlockConnector(io, { password, trustThisComputer: true });
    expect(connected).toEqual({ config, trusted: true });
    expect(call.seen.map((c) => c.path)).toEqual(['/biometric/local-connector/unlock', '/biometric/local-connector/trust']);
    expect(call.seen[1].json).toEqual({ current_password: password, installation_id: 'install-1', device_name: 'Linux HR computer' });
    expect(io.keyring.value).toBe(storedCredential);
    expect(io.notices.at(-1)).toEqual({ type: 'success', text: 'Trusted automatic connection enabled. 2 device(s) detected.' });
    expect(io.logs.map((l) => l.message)).toEqual([
      'Requesting protected connector configuration from http://localhost:8000/biometric/local-connector/unlock.',
      'Testing http://127.0.0.1:81/iclock/api/terminals/.',
      'ZKBioTime responded successfully with 2 device(s).',
      'Automatic connection credential saved in the system keyring.',
    ]);
  });

  it('for this session only it saves nothing and keeps a credential stored earlier', async () => {
    const { io, call } = world({ keyring: 'earlier' });
    const connected = await unlockConnector(io, { password, trustThisComputer: false });
    expect(connected?.trusted).toBe(false);
    expect(call.seen.map((c) => c.path)).toEqual(['/biometric/local-connector/unlock']);
    expect(io.keyring.value).toBe('earlier');
    expect(io.notices.at(-1)).toEqual({ type: 'success', text: 'Local connection unlocked. 2 device(s) detected.' });
  });

  it.each([
    ['the terminal server is unreachable', { terminal: () => 'no-reply' as const }, 'Local ZKBioTime connection failed.'],
    ['a wrong password', { routes: { 'POST /biometric/local-connector/unlock': () => ({ status: 401, body: { detail: 'Wrong password' } }) } }, 'Authentication failed or expired (HTTP 401): POST http://localhost:8000/biometric/local-connector/unlock'],
    ['the keyring refuses', { keyring: null, refuse: true }, 'Local ZKBioTime connection failed.'],
  ])('fails when %s', async (_name, options, text) => {
    const { io } = world(options as Parameters<typeof world>[0]);
    if ((options as { refuse?: boolean }).refuse) io.keyring.refuse = true;
    expect(await unlockConnector(io, { password, trustThisComputer: true })).toBeNull();
    expect(io.notices.at(-1)).toEqual({ type: 'error', text });
    expect(io.logs.at(-1)).toEqual({ stage: 'Connector unlock/test', status: 'error', message: text });
  });
});

describe('automatic reconnection', () => {
  const autoUnlock = (route: BackendRoute) => ({ 'POST /biometric/local-connector/auto-unlock': route });

  it('restores the trusted connection with the stored credential sent back unchanged', async () => {
    const { io, call } = world({ keyring: storedCredential });
    const outcome = await autoUnlockConnector(io, () => true);
    expect(outcome).toEqual({ credentialFound: true, credentialKept: true, connected: { config, trusted: true } });
    expect(call.seen[0].json).toEqual({ installation_id: 'install-1', connector_secret: secret });
    expect(io.notices).toEqual([{ type: 'success', text: 'Trusted local connection restored automatically. 2 device(s) detected.' }]);
    expect(io.logs.map((l) => [l.status, l.message])).toEqual([
      ['info', 'Restoring the trusted ZKBioTime connection from the system keyring.'],
      ['success', 'Trusted connection restored; 2 device(s) detected.'],
    ]);
  });

  it.each([
    [401, 'Authentication failed or expired (HTTP 401): POST http://localhost:8000/biometric/local-connector/auto-unlock', false],
    [403, 'HR permission was rejected (HTTP 403): POST http://localhost:8000/biometric/local-connector/auto-unlock', false],
    [500, 'Device store offline (HTTP 500: POST http://localhost:8000/biometric/local-connector/auto-unlock)', true],
    [503, 'Device store offline (HTTP 503: POST http://localhost:8000/biometric/local-connector/auto-unlock)', true],
  ])('refused with %i: logged, credential kept = %s', async (status, text, kept) => {
    const { io } = world({ keyring: storedCredential, routes: autoUnlock(() => ({ status, body: { detail: 'Device store offline' } })) });
    const outcome = await autoUnlockConnector(io, () => true);
    expect(outcome.connected).toBeNull();
    expect(outcome.credentialKept).toBe(kept);
    expect(io.keyring.value).toBe(kept ? storedCredential : null);
    expect(io.logs.at(-1)).toEqual({ stage: 'Automatic connector', status: 'error', message: text });
    expect(io.notices).toEqual([]);
  });

  it.each([
    ['an incomplete credential', JSON.stringify({ installation_id: 'install-1' }), 'Stored connector credential is incomplete.'],
    ['a credential that is not JSON', `{"installation_id":"install-1","connector_secret":"${secret}"`, 'Stored connector credential is not valid JSON.'],
  ])('%s is reported and kept', async (_name, stored, text) => {
    const { io, call } = world({ keyring: stored });
    const outcome = await autoUnlockConnector(io, () => true);
    expect(outcome).toEqual({ credentialFound: true, credentialKept: true, connected: null });
    expect(call.seen).toEqual([]);
    expect(io.keyring.value).toBe(stored);
    expect(io.logs).toEqual([{ stage: 'Automatic connector', status: 'error', message: text }]);
  });

  it('nothing stored: nothing happens', async () => {
    const { io, call } = world();
    expect(await autoUnlockConnector(io, () => true)).toEqual({ credentialFound: false, credentialKept: false, connected: null });
    expect(call.seen).toEqual([]);
    expect(io.logs).toEqual([]);
  });

  it('an abandoned reconnection logs and shows nothing, but a refused credential is still removed', async () => {
    let current = true;
    const { io } = world({
      keyring: storedCredential,
      routes: autoUnlock(() => {
        current = false;
        return { status: 401 };
      }),
    });
    const outcome = await autoUnlockConnector(io, () => current);
    expect(outcome.connected).toBeNull();
    expect(io.keyring.value).toBeNull();
    expect(io.logs.map((l) => l.status)).toEqual(['info']);
    expect(io.notices).toEqual([]);
  });
});

describe('forget this computer', () => {
  it('removes the credential even when the backend cannot be reached', async () => {
    const { io } = world({ keyring: storedCredential, routes: { 'POST /biometric/local-connector/revoke': () => 'no-reply' } });
    expect(await revokeTrustedComputer(io)).toBe(true);
    expect(io.keyring.value).toBeNull();
    expect(io.notices).toEqual([{ type: 'success', text: 'Automatic biometric connection removed from this HR computer.' }]);
  });

  it('a refused removal shows a fixed text, not the keyring error', async () => {
    const { io } = world({ keyring: storedCredential });
    io.keyring.refuse = true;
    expect(await revokeTrustedComputer(io)).toBe(false);
    expect(io.notices).toEqual([{ type: 'error', text: 'Could not remove the trusted connection.' }]);
  });
});

describe('settings saves that need a new authorization', () => {
  it.each([
    [{ api_token: '', base_url: 'http://127.0.0.1:81' }, { base_url: 'http://127.0.0.1:81' }, false],
    [{ api_token: '', base_url: 'http://127.0.0.1:81/' }, { base_url: 'http://127.0.0.1:81' }, false],
    [{ api_token: '', base_url: 'http://localhost:81' }, { base_url: 'http://127.0.0.1:81' }, true],
    [{ api_token: '  ', base_url: 'http://127.0.0.1:81' }, { base_url: 'http://127.0.0.1:81' }, false],
    [{ api_token: 'new-token', base_url: 'http://127.0.0.1:81' }, { base_url: 'http://127.0.0.1:81' }, true],
    [{ api_token: '', base_url: 'http://localhost:81' }, { base_url: '' }, false],
    [{ api_token: '', base_url: 'http://localhost:81' }, null, false],
  ])('%j after %j → %s', (form, saved, needed) => {
    expect(needsReauthorization(form, saved)).toBe(needed);
  });

  it('a kept connection takes the saved interval, page size and switch', () => {
    expect(configAfterSave(config, { page_size: 250, sync_interval_minutes: 15, auto_sync_enabled: false })).toEqual({
      ...config,
      page_size: 250,
      sync_interval_minutes: 15,
      auto_sync_enabled: false,
    });
  });
});
