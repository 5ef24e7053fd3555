// What the connector's operations reach: the backend, the terminal server, the keyring
// commands, the diagnostics log and the notice. The module passes the real pieces; tests pass
// stand-ins.
import type { BackendCall } from './biometric-api';
import type { Fetcher } from './terminal-client';
import type { LogFn, StatusNotice } from './types';

export interface CredentialStore {
  load(): Promise<string | null>;
  save(credential: string): Promise<void>;
  clear(): Promise<void>;
}

export interface ConnectorIo {
  call: BackendCall;
  terminal: Fetcher;
  credentials: CredentialStore;
  log: LogFn;
  notify(notice: StatusNotice | null): void;
  installationId(): string;
  deviceName(): string;
  today(): string;
}
