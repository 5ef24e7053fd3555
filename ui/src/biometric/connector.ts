// Connecting the module: unlock with the HR password (optionally trusting this computer),
// automatic reconnection with the credential kept in the system keyring, and revocation.
// The operations report through the log and the notice and return what the module's state
// becomes; they never throw.
import { apiUrl } from '../shared/backend';
import { biometricPaths, objectOf, requireOk } from './biometric-api';
import { httpErrorText } from './biometric-text';
import type { ConnectorIo } from './connector-io';
import { ActionFailure, failureText } from './failure';
import { readZkPages, terminalOrigin, terminalPaths, trimOneSlash } from './terminal-client';
import type { BiometricSettings, ConnectorConfig, ConnectorCredential, ConnectorSettingsForm } from './types';

export type Connected = { config: ConnectorConfig; trusted: boolean };

function configOf(body: unknown): ConnectorConfig {
  const reply = objectOf(body);
  return {
    base_url: typeof reply.base_url === 'string' ? reply.base_url : '',
    api_token: typeof reply.api_token === 'string' ? reply.api_token : '',
    page_size: typeof reply.page_size === 'number' ? reply.page_size : null,
    sync_interval_minutes: typeof reply.sync_interval_minutes === 'number' ? reply.sync_interval_minutes : null,
    auto_sync_enabled: reply.auto_sync_enabled === true,
  };
}

// The stored text of a trusted computer's credential: compact JSON, installation id first.
export function credentialText(reply: unknown): string {
  const body = objectOf(reply);
  const credential: ConnectorCredential = {
    installation_id: String(body.installation_id ?? ''),
    connector_secret: String(body.connector_secret ?? ''),
  };
  return JSON.stringify(credential);
}

export interface UnlockRequest {
  password: string;
  trustThisComputer: boolean;
}

// Unlock with the HR password. Resolves with the new connection, or null after a failure
// (reported in the log and the notice).
export async function unlockConnector(io: ConnectorIo, { password, trustThisComputer }: UnlockRequest): Promise<Connected | null> {
  io.notify(null);
  try {
    io.log('Connector unlock', 'info', `Requesting protected connector configuration from ${apiUrl(biometricPaths.unlock)}.`);
    const config = configOf(requireOk(await io.call('POST', biometricPaths.unlock, { json: { current_password: password } })).body);
    io.log('Local connection', 'info', `Testing ${terminalOrigin(config.base_url)}${terminalPaths.terminals}.`);
    const devices = await readZkPages(io.terminal, config, terminalPaths.terminals);
    io.log('Local connection', 'success', `ZKBioTime responded successfully with ${devices.length} device(s).`);
    if (trustThisComputer) {
      const trust = requireOk(
        await io.call('POST', biometricPaths.trust, {
          json: { current_password: password, installation_id: io.installationId(), device_name: io.deviceName() },
        }),
      );
      await io.credentials.save(credentialText(trust.body));
      io.log('Trusted computer', 'success', 'Automatic connection credential saved in the system keyring.');
    }
    io.notify({
      type: 'success',
      text: trustThisComputer
        ? `Trusted automatic connection enabled. ${devices.length} device(s) detected.`
        : `Local connection unlocked. ${devices.length} device(s) detected.`,
    });
    return { config, trusted: trustThisComputer };
  } catch (error) {
    const text = failureText(error, 'Local ZKBioTime connection failed.');
    io.log('Connector unlock/test', 'error', text);
    io.notify({ type: 'error', text });
    return null;
  }
}

export interface AutoUnlockOutcome {
  // Whether a credential was found in the store at the start (it may be gone afterwards).
  credentialFound: boolean;
  // Whether the credential is still stored at the end.
  credentialKept: boolean;
  connected: Connected | null;
}

class Abandoned extends Error {}

// Reconnects with the stored credential. `isCurrent` says whether the mount that started it
// still wants the result: once it is false nothing more is logged or shown (a refused
// credential is still removed).
export async function autoUnlockConnector(io: ConnectorIo, isCurrent: () => boolean): Promise<AutoUnlockOutcome> {
  const outcome: AutoUnlockOutcome = { credentialFound: false, credentialKept: false, connected: null };
  const stillCurrent = () => {
    if (!isCurrent()) throw new Abandoned();
  };
  try {
    let text: string | null;
    try {
      text = await io.credentials.load();
    } catch {
      stillCurrent();
      throw new ActionFailure('');
    }
    stillCurrent();
    if (!text) return outcome;
    outcome.credentialFound = true;
    outcome.credentialKept = true;
    let parsed: unknown;
    try {
      parsed = JSON.parse(text);
    } catch {
      // The parser's message quotes the input, which holds the secret.
      throw new ActionFailure('Stored connector credential is not valid JSON.');
    }
    const credential = objectOf(parsed);
    const filled = (value: unknown) => typeof value === 'string' && value !== '';
    if (!filled(credential.installation_id) || !filled(credential.connector_secret)) {
      throw new ActionFailure('Stored connector credential is incomplete.');
    }
    io.log('Automatic connector', 'info', 'Restoring the trusted ZKBioTime connection from the system keyring.');
    const reply = await io.call('POST', biometricPaths.autoUnlock, { json: parsed });
    if (reply.status === 401 || reply.status === 403) {
      try {
        await io.credentials.clear();
        outcome.credentialKept = false;
      } catch {
        // Still stored; the next start tries again and is refused again.
      }
      stillCurrent();
      throw new ActionFailure(httpErrorText(reply.status, reply.body, reply.method, reply.url));
    }
    stillCurrent();
    const config = configOf(requireOk(reply).body);
    const devices = await readZkPages(io.terminal, config, terminalPaths.terminals);
    stillCurrent();
    io.notify({ type: 'success', text: `Trusted local connection restored automatically. ${devices.length} device(s) detected.` });
    io.log('Automatic connector', 'success', `Trusted connection restored; ${devices.length} device(s) detected.`);
    outcome.connected = { config, trusted: true };
    return outcome;
  } catch (error) {
    if (error instanceof Abandoned || !isCurrent()) return { ...outcome, connected: null };
    io.log('Automatic connector', 'error', failureText(error, 'Automatic local connection failed.'));
    return { ...outcome, connected: null };
  }
}

// "Forget This Computer": the backend is told (its answer does not matter) and the local
// credential removed. Resolves true when the credential is gone.
export async function revokeTrustedComputer(io: ConnectorIo): Promise<boolean> {
  try {
    await io.call('POST', biometricPaths.revoke, { json: { installation_id: io.installationId() } });
  } catch {
    // The local credential goes whatever the backend says.
  }
  try {
    await io.credentials.clear();
  } catch {
    io.notify({ type: 'error', text: 'Could not remove the trusted connection.' });
    return false;
  }
  io.notify({ type: 'success', text: 'Automatic biometric connection removed from this HR computer.' });
  io.log('Trusted computer', 'success', 'Trusted connector credential removed from the system keyring.');
  return true;
}

// After a saved settings change: a new token, or an address other than the saved one (one
// trailing "/" aside), needs a new authorization.
export function needsReauthorization(form: Pick<ConnectorSettingsForm, 'api_token' | 'base_url'>, saved: BiometricSettings | null | undefined): boolean {
  if (form.api_token.trim() !== '') return true;
  const savedUrl = saved?.base_url;
  return typeof savedUrl === 'string' && savedUrl !== '' && trimOneSlash(savedUrl) !== trimOneSlash(form.base_url);
}

// The connection after a save that keeps it: the reply's page size, interval and automatic
// switch taken over.
export function configAfterSave(config: ConnectorConfig, replySettings: unknown): ConnectorConfig {
  const settings = objectOf(replySettings);
  return {
    ...config,
    page_size: typeof settings.page_size === 'number' ? settings.page_size : config.page_size,
    sync_interval_minutes:
      typeof settings.sync_interval_minutes === 'number' ? settings.sync_interval_minutes : config.sync_interval_minutes,
    auto_sync_enabled: typeof settings.auto_sync_enabled === 'boolean' ? settings.auto_sync_enabled : config.auto_sync_enabled,
  };
}
