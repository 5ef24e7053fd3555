// The activity rules: how a foreground-window sample opens and closes segments and rows, which
// closed segments are sent, how the App Activity table is rebuilt from the tracking history and
// what the Active Application and Top Apps cards show.
import { formatClockTime, toDateKey } from '../../shared/time';
import type { ActivitySegment } from '../kit/console-api';
import type { SessionId } from '../kit/console-deps';
import { employeeTrackingIntervals } from '../kit/tracking-intervals';

export interface ActivityRow {
  id: string;
  app: string;
  title: string;
  startedAt: string;
  startedAtMs: number;
  endedAtMs: number | null;
  durationSeconds: number;
}

export interface OpenSegment {
  app: string;
  title: string;
  // The wall time shown for its start, and the monotonic time its length is measured from.
  startedAtMs: number;
  startedMono: number;
}

export interface SegmentState {
  rows: ActivityRow[];
  open: OpenSegment | null;
}

export interface SampleResult extends SegmentState {
  // The closed segment to buffer, when it is long enough and a session is held.
  closed: ActivitySegment | null;
}

function segmentOf(open: OpenSegment, seconds: number, sessionId: SessionId): ActivitySegment {
  return {
    session_id: sessionId,
    app_name: open.app,
    window_title: open.title,
    duration_seconds: seconds,
    is_idle: false,
  };
}

const rowId = (open: OpenSegment) => `active-${open.startedAtMs}`;

export function liveStartedAt(ms: number): string {
  return new Date(ms).toLocaleTimeString([], {
    hour: '2-digit',
    minute: '2-digit',
    second: '2-digit',
  });
}

// Whole seconds since the open segment began, on the monotonic clock.
export function openSeconds(open: OpenSegment, nowMono: number): number {
  return Math.max(0, Math.floor((nowMono - open.startedMono) / 1000));
}

// One foreground-window sample taken at `now` (wall) and `nowMono` (monotonic).
export function applyWindowSample(
  state: SegmentState,
  app: string,
  title: string,
  now: number,
  sessionId: SessionId | null,
  nowMono: number = now,
): SampleResult {
  const { open } = state;
  if (open && open.app === app && open.title === title) return { ...state, closed: null };
  let rows = state.rows;
  let closed: ActivitySegment | null = null;
  if (open) {
    const seconds = openSeconds(open, nowMono);
    const id = rowId(open);
    if (seconds >= employeeTrackingIntervals.minimumSegmentSeconds) {
      rows = rows.map((row) =>
        row.id === id ? { ...row, endedAtMs: now, durationSeconds: seconds } : row,
      );
      if (sessionId !== null) closed = segmentOf(open, seconds, sessionId);
    } else {
      rows = rows.filter((row) => row.id !== id);
    }
  }
  const next: OpenSegment = { app, title, startedAtMs: now, startedMono: nowMono };
  const row: ActivityRow = {
    id: rowId(next),
    app,
    title,
    startedAt: liveStartedAt(now),
    startedAtMs: now,
    endedAtMs: null,
    durationSeconds: 0,
  };
  return { rows: [row, ...rows], open: next, closed };
}

// Closes the open segment on a stop: its row keeps even a short length; only segments of at
// least the minimum length are sent.
export function closeSegment(
  state: SegmentState,
  now: number,
  sessionId: SessionId | null,
  nowMono: number = now,
): SampleResult {
  const { open } = state;
  if (!open) return { ...state, closed: null };
  const seconds = openSeconds(open, nowMono);
  const id = rowId(open);
  const rows = state.rows.map((row) =>
    row.id === id ? { ...row, endedAtMs: now, durationSeconds: seconds } : row,
  );
  const closed =
    seconds >= employeeTrackingIntervals.minimumSegmentSeconds && sessionId !== null
      ? segmentOf(open, seconds, sessionId)
      : null;
  return { rows, open: null, closed };
}

export function activeApplicationText(app: string, title: string): string {
  const chars = Array.from(title);
  const shown = chars.length > 30 ? `${chars.slice(0, 30).join('')}…` : title;
  return `${app} – ${shown}`;
}

function asNumber(value: unknown): number {
  const n = typeof value === 'number' ? value : Number(value);
  return Number.isFinite(n) ? n : 0;
}

function entriesOf(history: unknown): Record<string, unknown>[] {
  if (!Array.isArray(history)) return [];
  return history.filter(
    (entry): entry is Record<string, unknown> => entry !== null && typeof entry === 'object',
  );
}

// The App Activity rows of today's history, newest first.
export function historyActivityRows(history: unknown, now: Date): ActivityRow[] {
  const today = toDateKey(now);
  const rows: ActivityRow[] = [];
  for (const entry of entriesOf(history)) {
    if (!Array.isArray(entry.activities)) continue;
    for (const item of entry.activities as Record<string, unknown>[]) {
      if (!item || typeof item !== 'object') continue;
      const recorded = new Date(String(item.recorded_at ?? ''));
      if (Number.isNaN(recorded.getTime()) || toDateKey(recorded) !== today) continue;
      rows.push({
        id: `activity-${String(item.id)}`,
        app: String(item.app_name ?? ''),
        title: String(item.window_title ?? ''),
        startedAt: formatClockTime(recorded),
        startedAtMs: recorded.getTime(),
        endedAtMs: recorded.getTime(),
        durationSeconds: Math.max(0, asNumber(item.duration_seconds)),
      });
    }
  }
  return rows.sort((a, b) => b.startedAtMs - a.startedAtMs);
}

export interface TopApp {
  app: string;
  seconds: number;
  share: number; // of the largest sum, 0 to 1
}

export function topApps(rows: ActivityRow[], limit = 5): TopApp[] {
  const sums = new Map<string, number>();
  for (const row of rows) sums.set(row.app, (sums.get(row.app) ?? 0) + row.durationSeconds);
  const sorted = Array.from(sums, ([app, seconds]) => ({ app, seconds }))
    .sort((a, b) => b.seconds - a.seconds)
    .slice(0, limit);
  const largest = sorted.length > 0 && sorted[0].seconds > 0 ? sorted[0].seconds : 1;
  return sorted.map((item) => ({ ...item, share: item.seconds / largest }));
}
