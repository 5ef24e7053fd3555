// The host pieces the connector uses: the three keyring commands and the HTTP plugin's requests
// for the terminal server.
import { hostFetch, invoke } from '../shared/host';
import { getInstallationId } from '../shared/installation';
import type { CredentialStore } from './connector-io';
import type { Fetcher } from './terminal-client';

export const hostCredentialStore: CredentialStore = {
  load: () => invoke<string | null>('load_biometric_connector_credential'),
  save: async (credential) => {
    await invoke('save_biometric_connector_credential', { credential });
  },
  clear: async () => {
    await invoke('clear_biometric_connector_credential');
  },
};

// Marked as the terminal server's, so the host holds them to that server's addresses.
export const hostTerminalFetch: Fetcher = (url, init) => hostFetch(url, { ...init, scope: 'terminal' });

export const installationId = () => getInstallationId();

// The platform the web view reports, or a name for this computer when it reports none.
export function deviceName(): string {
  const platform = typeof navigator !== 'undefined' ? navigator.platform : '';
  return platform || 'Linux HR computer';
}
