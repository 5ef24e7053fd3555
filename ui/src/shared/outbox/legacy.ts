// Records an earlier version of the program kept in the web view's storage, under
// "veraroZuzovaPending:{kind}:{user}": taken over once into the user's outbox, then removed.
import { longestKeptSeconds, minimumSegmentSeconds, type OutboxRecord } from './records';

const prefix = 'veraroZuzovaPending';

function read(key: string): unknown[] {
  try {
    const parsed: unknown = JSON.parse(localStorage.getItem(key) ?? '[]');
    return Array.isArray(parsed) ? parsed : [];
  } catch {
    return [];
  }
}

const isObject = (value: unknown): value is Record<string, unknown> =>
  value !== null && typeof value === 'object' && !Array.isArray(value);

export function legacyRecords(user: string): { records: OutboxRecord[]; forget(): void } {
  const shotsKey = `${prefix}:screenshots:${user}`;
  const activityKey = `${prefix}:activity:${user}`;
  const records: unknown[] = [];
  for (const shot of read(shotsKey)) {
    if (!isObject(shot)) continue;
    const tried = shot.unknown === true && typeof shot.triedAt === 'number' ? { atWall: shot.triedAt } : null;
    records.push({ kind: 'shot', session_id: shot.session_id, image_path: shot.image_path, tried });
  }
  for (const kept of read(activityKey)) {
    if (!isObject(kept)) continue;
    for (const segment of Array.isArray(kept.segments) ? kept.segments : []) {
      if (isObject(segment)) records.push({ ...segment, kind: 'segment', open: false, tried: null });
    }
    const open = kept.open;
    if (isObject(open)) {
      const seconds = Math.floor((Number(open.last_sample_ms) - Number(open.started_at_ms)) / 1000);
      if (seconds >= minimumSegmentSeconds && seconds <= longestKeptSeconds) {
        records.push({
          kind: 'segment',
          session_id: open.session_id,
          app_name: open.app_name,
          window_title: open.window_title ?? '',
          duration_seconds: seconds,
          open: false,
          tried: null,
        });
      }
    }
  }
  return {
    // Checked as every kept record is, when the outbox reads them.
    records: records as OutboxRecord[],
    forget() {
      localStorage.removeItem(shotsKey);
      localStorage.removeItem(activityKey);
    },
  };
}
