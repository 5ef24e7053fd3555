// The module's repeating timers: the 30-second silent refreshes and the automatic
// synchronisation. Each is set up anew, counting from zero, when one of its keys changes.
import { useEffect, useRef } from 'react';
import { syncPeriodMs } from './sync';
import type { ConnectorConfig } from './types';

export const refreshPeriodMs = 30_000;

export function useRepeating(action: () => void, periodMs: number | null, keys: readonly unknown[]): void {
  const latest = useRef(action);
  latest.current = action;
  useEffect(() => {
    if (periodMs === null) return undefined;
    const timer = window.setInterval(() => latest.current(), periodMs);
    return () => window.clearInterval(timer);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [periodMs, ...keys]);
}

// A silent run every period while connected with automatic synchronisation on; the first one
// period after the connection (which has started a run of its own).
export function useAutoSync(
  config: ConnectorConfig | null,
  run: (config: ConnectorConfig) => void,
  keys: readonly unknown[],
): void {
  const period = config && config.auto_sync_enabled ? syncPeriodMs(config) : null;
  useRepeating(() => {
    if (config) run(config);
  }, period, [config, ...keys]);
}
