// Synchronisation runs: provisioning, then the terminal server's three lists read and sent to
// the backend in one snapshot. One run at a time (the lock is tested and set before the first
// wait); a run never fails towards its caller.
import { apiUrl } from '../shared/backend';
import { biometricPaths, objectOf, replyMessage, requireOk } from './biometric-api';
import type { ConnectorIo } from './connector-io';
import { failureText } from './failure';
import { provisionPendingEmployees } from './provisioning';
import { readZkSnapshot, terminalOrigin } from './terminal-client';
import type { ConnectorConfig } from './types';

export const ingestLimitMs = 60_000;

export interface SyncRunner extends ConnectorIo {
  // Held outside the drawn state: changing it redraws nothing.
  lock: { current: boolean };
  setBusy(busy: boolean): void;
  reloadOverview(): void;
}

// The automatic period: max(1, sync_interval_minutes) minutes, 5 when that is 0 or absent.
export function syncPeriodMs(config: Pick<ConnectorConfig, 'sync_interval_minutes'>): number {
  const minutes = config.sync_interval_minutes;
  const value = typeof minutes === 'number' && Number.isFinite(minutes) && minutes !== 0 ? minutes : 5;
  return Math.max(1, value) * 60_000;
}

const countText = (value: unknown) => (typeof value === 'number' ? String(value) : 'unknown');

export function ingestLogText(body: unknown, sent: number): string {
  const run = objectOf(objectOf(body).run);
  const message = replyMessage(body, 'Snapshot accepted.');
  const seen = typeof run.transactions_seen === 'number' ? run.transactions_seen : sent;
  return `${message} Seen: ${seen}; imported: ${countText(run.transactions_imported)}; skipped: ${countText(run.transactions_skipped)}.`;
}

export async function runSynchronization(io: SyncRunner, config: ConnectorConfig, silent = false): Promise<void> {
  if (io.lock.current) return;
  io.lock.current = true;
  if (!silent) {
    io.setBusy(true);
    io.notify(null);
  }
  try {
    await provisionPendingEmployees(io, config);
    try {
      io.log('Local read', 'info', `Reading ZKBioTime from ${terminalOrigin(config.base_url)}.`);
      const snapshot = await readZkSnapshot(io.terminal, config);
      io.log(
        'Local read',
        'success',
        `Read ${snapshot.devices.length} device(s), ${snapshot.employees.length} employee(s), and ${snapshot.transactions.length} transaction(s).`,
      );
      io.log('Backend upload', 'info', `Uploading biometric snapshot to ${apiUrl(biometricPaths.ingest)}.`);
      const reply = requireOk(
        await io.call('POST', biometricPaths.ingest, { json: snapshot, limitMs: ingestLimitMs }),
      );
      io.log('Backend upload', 'success', ingestLogText(reply.body, snapshot.transactions.length));
      if (!silent) io.notify({ type: 'success', text: replyMessage(reply.body, 'Biometric data synchronized.') });
      io.reloadOverview();
    } catch (error) {
      const text = failureText(error, 'Biometric synchronization failed.');
      io.log('Synchronization', 'error', text);
      io.notify({ type: 'error', text });
    }
  } finally {
    io.lock.current = false;
    if (!silent) io.setBusy(false);
  }
}
