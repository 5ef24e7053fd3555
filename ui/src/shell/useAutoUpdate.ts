// The start-up update: check once, and when a newer release exists download, verify and install
// it without asking, then restart. Every step goes to the host's updater log.
import { useEffect } from 'react';
import { invoke } from '../shared/host';
import { checkForUpdate, downloadAndInstall, restartApp } from './updater';

export async function logUpdaterEvent(event: string, details?: unknown): Promise<void> {
  const args: Record<string, unknown> = { event };
  if (details !== undefined) args.details = JSON.stringify(details);
  try {
    await invoke('log_updater_event', args);
  } catch (error) {
    console.error('Unable to write updater log:', error);
  }
}

function errorMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export async function runAutoUpdate(): Promise<void> {
  await logUpdaterEvent('check_started');
  try {
    const update = await checkForUpdate();
    await logUpdaterEvent(
      'check_finished',
      update ? { available: true, version: update.version } : { available: false },
    );
    if (!update) {
      await logUpdaterEvent('no_update_available');
      return;
    }
    await logUpdaterEvent('download_install_started', { version: update.version });
    await downloadAndInstall(update, (event) => {
      void logUpdaterEvent('download_install_event', event);
    });
    await logUpdaterEvent('download_install_finished');
    await logUpdaterEvent('relaunch_started');
    await restartApp();
  } catch (error) {
    console.error('Update check failed:', error);
    await logUpdaterEvent('error', { message: errorMessage(error) });
  }
}

export function useAutoUpdate(): void {
  useEffect(() => {
    void runAutoUpdate();
  }, []);
}
