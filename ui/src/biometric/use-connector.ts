// The connection of one mount: automatic reconnection at mount, unlock, revocation, the rule
// after a settings save, synchronisation runs (one at a time) and their timer, and the
// terminal server's departments and areas while connected.
import { useCallback, useEffect, useRef, useState } from 'react';
import { autoUnlockConnector, configAfterSave, revokeTrustedComputer, unlockConnector } from './connector';
import type { ConnectorIo } from './connector-io';
import { failureText } from './failure';
import { runSynchronization } from './sync';
import { readTerminalOptions } from './terminal-client';
import { useAutoSync } from './timers';
import type { ConnectorConfig, TerminalOption } from './types';

export interface ConnectorDeps {
  io: ConnectorIo;
  token: string;
  setBusy(busy: boolean): void;
  reloadOverview(): void;
  addSecret(secret: string | null | undefined): void;
  // The overview date and search: the timer counts from zero when they change.
  timerKeys: readonly unknown[];
}

export function useConnector({ io, token, setBusy, reloadOverview, addSecret, timerKeys }: ConnectorDeps) {
  const [config, setConfig] = useState<ConnectorConfig | null>(null);
  const [trusted, setTrusted] = useState(false);
  const [trustThisComputer, setTrustThisComputer] = useState(true);
  const [credentialStored, setCredentialStored] = useState(false);
  const [departments, setDepartments] = useState<TerminalOption[]>([]);
  const [areas, setAreas] = useState<TerminalOption[]>([]);
  const syncLock = useRef(false);

  const latest = useRef({ io, setBusy, reloadOverview });
  latest.current = { io, setBusy, reloadOverview };

  const runSync = useCallback((connection: ConnectorConfig, silent: boolean) => {
    const { io: current, setBusy: busy, reloadOverview: reload } = latest.current;
    return runSynchronization({ ...current, lock: syncLock, setBusy: busy, reloadOverview: reload }, connection, silent);
  }, []);

  const connect = useCallback(
    (connection: ConnectorConfig, isTrusted: boolean) => {
      addSecret(connection.api_token);
      setConfig(connection);
      setTrusted(isTrusted);
    },
    [addSecret],
  );

  // Automatic reconnection: once per mount. A change of the token, or the unmount, abandons it.
  const tried = useRef(false);
  const mounted = useRef(true);
  const tokenNow = useRef(token);
  tokenNow.current = token;
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);
  useEffect(() => {
    if (tried.current) return;
    tried.current = true;
    const startedWith = token;
    const isCurrent = () => mounted.current && tokenNow.current === startedWith;
    void autoUnlockConnector(latest.current.io, isCurrent).then((outcome) => {
      if (!isCurrent()) return;
      setCredentialStored(outcome.credentialKept);
      if (outcome.connected) {
        connect(outcome.connected.config, true);
        void runSync(outcome.connected.config, true);
      }
    });
  }, [token, connect, runSync]);

  const unlock = useCallback(
    async (password: string, onUnlocked: () => void) => {
      setBusy(true);
      addSecret(password);
      const connected = await unlockConnector(latest.current.io, { password, trustThisComputer });
      if (connected) {
        connect(connected.config, connected.trusted);
        if (connected.trusted) setCredentialStored(true);
        onUnlocked();
        await runSync(connected.config, true);
      } else {
        setConfig(null);
      }
      setBusy(false);
    },
    [setBusy, addSecret, trustThisComputer, connect, runSync],
  );

  const revoke = useCallback(async () => {
    setBusy(true);
    if (await revokeTrustedComputer(latest.current.io)) {
      setConfig(null);
      setTrusted(false);
      setCredentialStored(false);
    }
    setBusy(false);
  }, [setBusy]);

  // After a saved settings change: a new address or token disconnects and forgets this
  // computer; otherwise the saved interval, page size and switch apply at once.
  const afterSettingsSaved = useCallback((reauthorize: boolean, replySettings: unknown) => {
    if (reauthorize) {
      latest.current.io.credentials.clear().then(
        () => setCredentialStored(false),
        () => {},
      );
      setConfig(null);
      setTrusted(false);
    } else {
      setConfig((connection) => (connection ? configAfterSave(connection, replySettings) : connection));
    }
  }, []);

  useAutoSync(config, (connection) => void runSync(connection, true), [...timerKeys, token]);

  useEffect(() => {
    if (!config) {
      setDepartments([]);
      setAreas([]);
      return undefined;
    }
    let stale = false;
    readTerminalOptions(latest.current.io.terminal, config).then(
      (options) => {
        if (stale) return;
        setDepartments(options.departments);
        setAreas(options.areas);
      },
      (failure) => {
        if (stale) return;
        latest.current.io.log('Fingerprint provisioning', 'error', failureText(failure, 'Failed to load ZKBioTime departments and areas.'));
      },
    );
    return () => {
      stale = true;
    };
  }, [config]);

  return {
    config,
    connected: config !== null,
    trusted,
    trustThisComputer,
    setTrustThisComputer,
    credentialStored,
    departments,
    areas,
    runSync,
    unlock,
    revoke,
    afterSettingsSaved,
  };
}
