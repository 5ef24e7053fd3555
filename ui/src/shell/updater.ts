// The host's updater and process plugins as the update flow uses them.
import { invoke, listen } from '../shared/host';

export interface AvailableUpdate {
  rid: number;
  version: string;
  currentVersion: string;
  date?: string | null;
  body?: string | null;
}

// As the plugin reports a download: Started (with the total length when known), one Progress per
// received chunk, then Finished.
export type DownloadEvent =
  | { event: 'Started'; data: { contentLength: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

interface DownloadEventMessage {
  rid: number;
  event: DownloadEvent;
}

export const downloadEventName = 'updater-download-event';

// The newer release the update endpoint offers, or null when there is none.
export async function checkForUpdate(): Promise<AvailableUpdate | null> {
  const update = await invoke<AvailableUpdate | null>('plugin:updater|check');
  return update ?? null;
}

// Downloads, verifies and installs `update`; `onEvent` sees each download event as it arrives.
export async function downloadAndInstall(
  update: AvailableUpdate,
  onEvent: (event: DownloadEvent) => void,
): Promise<void> {
  const stop = listen<DownloadEventMessage>(downloadEventName, (message) => {
    if (message?.rid === update.rid) onEvent(message.event);
  });
  try {
    await invoke('plugin:updater|download_and_install', { rid: update.rid });
  } finally {
    stop();
  }
}

export function restartApp(): Promise<unknown> {
  return invoke('plugin:process|restart');
}
