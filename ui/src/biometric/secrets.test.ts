// @vitest-environment node
// No failure writes a password, token or connector secret into the log or a notice, and no
// address keeps its user information.
import { describe, expect, it } from 'vitest';
import { saveConnectorSettings } from './actions';
import { autoUnlockConnector, unlockConnector } from './connector';
import { appendDiagnostic, cleanLogText, firstDiagnosticEntry, makeDiagnosticEntry } from './diagnostics';
import { provisionPendingEmployees } from './provisioning';
import { initialSettingsForm } from './settings-form';
import { runSynchronization } from './sync';
import { fakeBackend, fakeIo, fakeTerminal, pagedReply, type BackendRoute, type TerminalHandler } from './testing/fake-io';
import type { ConnectorConfig } from './types';

const password = 'Hr-Secret-Pass!';
const apiToken = 'tok-terminal-123456';
const connectorSecret = 'conn-secret-xyz-987';
const urlPassword = 'pw-in-url-555';
const secrets = [password, apiToken, connectorSecret, urlPassword];

const withUserInfo = `http://admin:${urlPassword}@127.0.0.1:81`;
const config: ConnectorConfig = { base_url: 'http://127.0.0.1:81', api_token: apiToken };
const credential = JSON.stringify({ installation_id: 'install-1', connector_secret: connectorSecret });

type Scenario = {
  name: string;
  routes?: Record<string, BackendRoute>;
  terminal?: TerminalHandler;
  keyring?: string | null;
  refuseKeyring?: boolean;
  run: (io: ReturnType<typeof fakeIo>) => Promise<unknown>;
};

const unlock = (io: ReturnType<typeof fakeIo>) => unlockConnector(io, { password, trustThisComputer: true });
const auto = (io: ReturnType<typeof fakeIo>) => autoUnlockConnector(io, () => true);
const sync = (io: ReturnType<typeof fakeIo>) =>
  runSynchronization(Object.assign(io, { lock: { current: false }, setBusy: () => {}, reloadOverview: () => {} }), config, true);
const echo: BackendRoute = (c) => ({ status: 500, body: { detail: 'Server error' , received: c.json } });

const scenarios: Scenario[] = [
  { name: 'unlock refused', routes: { 'POST /biometric/local-connector/unlock': echo }, run: unlock },
  { name: 'unlock: terminal unreachable', terminal: () => 'no-reply', run: unlock },
  { name: 'unlock: terminal refuses the token', terminal: () => ({ status: 401, body: { detail: 'Invalid token.' } }), run: unlock },
  {
    name: 'unlock: address with user information',
    routes: { 'POST /biometric/local-connector/unlock': () => ({ status: 200, body: { ...config, base_url: withUserInfo } }) },
    run: unlock,
  },
  { name: 'trust refused', routes: { 'POST /biometric/local-connector/trust': echo }, run: unlock },
  { name: 'keyring refuses the save', refuseKeyring: true, run: unlock },
  { name: 'credential not JSON', keyring: credential.slice(0, -2), run: auto },
  { name: 'credential incomplete', keyring: JSON.stringify({ connector_secret: connectorSecret }), run: auto },
  { name: 'keyring refuses the read', keyring: credential, refuseKeyring: true, run: auto },
  { name: 'auto-unlock 401', keyring: credential, routes: { 'POST /biometric/local-connector/auto-unlock': () => ({ status: 401 }) }, run: auto },
  { name: 'auto-unlock 500', keyring: credential, routes: { 'POST /biometric/local-connector/auto-unlock': echo }, run: auto },
  { name: 'auto-unlock: terminal unreachable', keyring: credential, terminal: () => 'no-reply', run: auto },
  { name: 'sync: ingest refused', routes: { 'POST /biometric/local-connector/ingest': echo }, run: sync },
  { name: 'sync: terminal refuses', terminal: () => ({ status: 403, body: { message: 'No rights' } }), run: sync },
  {
    name: 'provisioning: creation refused',
    routes: { 'GET /biometric/provisioning/pending': () => ({ status: 200, body: { tasks: [{ id: 1, emp_code: 'E1', full_name: 'A B' }], default_department_id: 1, default_area_id: 2 } }) },
    terminal: (r) => (r.method === 'POST' ? { status: 400 } : pagedReply([], r)),
    run: (io) => provisionPendingEmployees(io, { ...config, base_url: withUserInfo }),
  },
];

describe('no secret after any failure', () => {
  it.each(scenarios)('$name', async ({ routes = {}, terminal, keyring = null, refuseKeyring, run }) => {
    const call = fakeBackend({
      'POST /biometric/local-connector/unlock': () => ({ status: 200, body: config }),
      'POST /biometric/local-connector/trust': () => ({ status: 200, body: { installation_id: 'install-1', connector_secret: connectorSecret } }),
      'POST /biometric/local-connector/auto-unlock': () => ({ status: 200, body: config }),
      'GET /biometric/provisioning/pending': () => ({ status: 200, body: { tasks: [] } }),
      ...routes,
    });
    const io = fakeIo({ call, terminal: fakeTerminal(terminal ?? ((r) => pagedReply([{ id: 1 }], r))), keyring });
    io.keyring.refuse = !!refuseKeyring;
    await run(io);
    const written = JSON.stringify([io.logs, io.notices]);
    expect(io.logs.length + io.notices.length).toBeGreaterThan(0);
    for (const secret of secrets) expect(written).not.toContain(secret);
  });
});

// The terminal server's address appears in the log as its origin: scheme, host and port.
describe('the terminal server in the log', () => {
  const addresses: Array<[string, string]> = [
    [`http://admin:${urlPassword}@127.0.0.1:81/zk`, 'http://127.0.0.1:81'],
    ['http://127.0.0.1:81\\@localhost:8000', 'http://127.0.0.1:81'],
    [`http://a b:${urlPassword}@127.0.0.1:81`, 'http://127.0.0.1:81'],
    ['http://localhost:81/', 'http://localhost:81'],
  ];
  it.each(addresses)('%s is shown as %s', async (baseUrl, origin) => {
    const call = fakeBackend({
      'POST /biometric/local-connector/unlock': () => ({ status: 200, body: { ...config, base_url: baseUrl } }),
      'GET /biometric/provisioning/pending': () => ({ status: 200, body: { tasks: [] } }),
      'PUT /biometric/settings': () => ({ status: 200, body: { settings: {} } }),
    });
    const io = fakeIo({ call, terminal: fakeTerminal((r) => pagedReply([{ id: 1 }], r)) });
    // the log as the module writes it, before any cleaning
    const lines: string[] = [];
    io.log = (_stage, _status, message) => lines.push(message);
    await unlockConnector(io, { password, trustThisComputer: false });
    await runSynchronization(Object.assign(io, { lock: { current: false }, setBusy: () => {}, reloadOverview: () => {} }), { ...config, base_url: baseUrl }, true);
    await saveConnectorSettings(io, { ...initialSettingsForm(), base_url: baseUrl });
    expect(lines).toContain(`Testing ${origin}/iclock/api/terminals/.`);
    expect(lines).toContain(`Reading ZKBioTime from ${origin}.`);
    expect(lines).toContain(`Saved local connector settings for ${origin}.`);
    for (const line of lines) {
      expect(line).not.toContain(urlPassword);
      expect(line).not.toContain('@');
    }
  });
});

describe('the log itself', () => {
  it('strips user information from addresses and hides the secrets it is given', () => {
    expect(cleanLogText(`Reading ZKBioTime from ${withUserInfo}/ and http://x:y@elsewhere.test/.`)).toBe(
      'Reading ZKBioTime from http://127.0.0.1:81/ and http://elsewhere.test/.',
    );
    expect(cleanLogText(`server said: bad token ${apiToken}`, [apiToken, ''])).toBe('server said: bad token [hidden]');
  });

  it('keeps the newest 100 entries, newest first', () => {
    let log = [firstDiagnosticEntry('http://localhost:8000')];
    for (let i = 1; i <= 100; i += 1) log = appendDiagnostic(log, makeDiagnosticEntry('Local read', 'info', `line ${i}`));
    expect(log).toHaveLength(100);
    expect(log[0].message).toBe('line 100');
    expect(log.at(-1)!.message).toBe('line 1');
    expect(log[0].id).toMatch(/^\d+-[0-9a-f]+$/);
    expect(log[0].timestamp).toMatch(/^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/);
  });
});
