// The records the outbox keeps and sends, each its own entry under its own id, and the check
// every kept record passes when it is read back: what fails it is dropped, never sent.
import type { SessionId } from '../tracking-api';

// An attempt was made and got no answer (or was under way when the program ended): the backend may
// hold the record already. `atWall`: when the attempt began, on the wall clock, which is all that
// survives a restart. `baseline` (activity only): how many segments of the same session,
// application, title and length the backend could hold before the attempt.
export interface AttemptMark {
  atWall: number;
  baseline?: number;
}

export interface ShotRecord {
  kind: 'shot';
  session_id: SessionId;
  image_path: string;
  tried: AttemptMark | null;
}

// A foreground-window stretch. While `open` it is still growing and is kept at the length its last
// sample measured, so that a program that ends loses at most one sample's worth; the outbox sends
// it only once it is closed (or once a later run finds it kept).
export interface SegmentRecord {
  kind: 'segment';
  session_id: SessionId;
  app_name: string;
  window_title: string;
  duration_seconds: number;
  open: boolean;
  tried: AttemptMark | null;
}

// An idle period: opened on the backend (its `idle_id` once the start is answered), then ended.
export interface IdleRecord {
  kind: 'idle';
  session_id: SessionId;
  // The idle seconds at detection, never more than the session had run.
  idle_seconds: number;
  idle_id: number | string | null;
  ended: boolean;
  tried: AttemptMark | null;
}

export interface StopRecord {
  kind: 'stop';
  session_id: SessionId;
  tried: AttemptMark | null;
}

export type OutboxRecord = ShotRecord | SegmentRecord | IdleRecord | StopRecord;

// The longest a kept segment or idle period can be: no tracking session runs longer than a day
// without a stop (the next start's stale-session check closes any left open). Anything longer
// read back from the store is not a record this program made.
export const longestKeptSeconds = 24 * 60 * 60;
export const minimumSegmentSeconds = 2;

const isObject = (value: unknown): value is Record<string, unknown> =>
  value !== null && typeof value === 'object' && !Array.isArray(value);

function sessionIdOf(value: unknown): SessionId | null {
  if (typeof value === 'number' && Number.isSafeInteger(value) && value >= 0) return value;
  if (typeof value === 'string' && value !== '' && value.length <= 64) return value;
  return null;
}

function attemptOf(value: unknown): AttemptMark | null | undefined {
  if (value === null || value === undefined) return null;
  if (!isObject(value) || typeof value.atWall !== 'number' || !Number.isFinite(value.atWall)) return undefined;
  if (value.baseline === undefined) return { atWall: value.atWall };
  if (!Number.isSafeInteger(value.baseline) || (value.baseline as number) < 0) return undefined;
  return { atWall: value.atWall, baseline: value.baseline as number };
}

const wholeSecondsWithin = (value: unknown, least: number) =>
  Number.isSafeInteger(value) && (value as number) >= least && (value as number) <= longestKeptSeconds;

// The record `value` holds, or a text saying why it is not one.
export function readRecord(value: unknown): OutboxRecord | string {
  if (!isObject(value)) return 'not an object';
  const sessionId = sessionIdOf(value.session_id);
  if (sessionId === null) return 'no session id';
  const tried = attemptOf(value.tried);
  if (tried === undefined) return 'an unreadable attempt mark';
  switch (value.kind) {
    case 'shot':
      if (typeof value.image_path !== 'string' || !/^https?:\/\//.test(value.image_path)) return 'no image URL';
      return { kind: 'shot', session_id: sessionId, image_path: value.image_path, tried };
    case 'segment':
      if (typeof value.app_name !== 'string' || typeof value.window_title !== 'string') return 'no application';
      if (!wholeSecondsWithin(value.duration_seconds, minimumSegmentSeconds)) return 'a length no session holds';
      if (value.is_idle !== undefined && value.is_idle !== false) return 'an idle-flagged segment';
      return {
        kind: 'segment',
        session_id: sessionId,
        app_name: value.app_name,
        window_title: value.window_title,
        duration_seconds: value.duration_seconds as number,
        // A kept open segment is closed at its last sample: nothing is known of the time after it.
        open: false,
        tried,
      };
    case 'idle': {
      if (!wholeSecondsWithin(value.idle_seconds, 0)) return 'idle seconds no session holds';
      const idleId = value.idle_id;
      if (idleId !== null && sessionIdOf(idleId) === null) return 'an unreadable idle id';
      if (typeof value.ended !== 'boolean') return 'no idle state';
      return {
        kind: 'idle',
        session_id: sessionId,
        idle_seconds: value.idle_seconds as number,
        idle_id: idleId as number | string | null,
        ended: value.ended,
        tried,
      };
    }
    case 'stop':
      return { kind: 'stop', session_id: sessionId, tried };
    default:
      return 'an unknown kind';
  }
}

// What makes two activity segments the same for the backend's history, which holds no id of ours.
export function segmentKey(session: SessionId, app: string, title: string, seconds: number): string {
  return JSON.stringify([String(session), app, title, seconds]);
}

export interface HistoryFacts {
  // "session|image path" of every registered shot.
  shots: Set<string>;
  // Per session: how many stored segments each segment key has.
  segments: Map<string, Map<string, number>>;
  // Per session: the longest time it can have held (check-in to check-out, or to now).
  spans: Map<string, number>;
}

export const shotKey = (session: SessionId, imagePath: string) => `${String(session)}|${imagePath}`;

// What a history reply tells of what the backend holds. Entries that do not look like sessions
// are passed over.
export function historyFacts(history: unknown[], nowWall: number): HistoryFacts {
  const facts: HistoryFacts = { shots: new Set(), segments: new Map(), spans: new Map() };
  for (const entry of history) {
    if (!isObject(entry) || !isObject(entry.session)) continue;
    const session = String(entry.session.id);
    const checkIn = Date.parse(String(entry.session.check_in ?? ''));
    const checkOutText = entry.session.check_out;
    const checkOut = typeof checkOutText === 'string' ? Date.parse(checkOutText) : nowWall;
    if (Number.isFinite(checkIn) && Number.isFinite(checkOut)) {
      facts.spans.set(session, Math.max(0, Math.ceil((checkOut - checkIn) / 1000)));
    }
    const counts = new Map<string, number>();
    facts.segments.set(session, counts);
    for (const item of Array.isArray(entry.activities) ? entry.activities : []) {
      if (!isObject(item)) continue;
      const key = segmentKey(session, String(item.app_name ?? ''), String(item.window_title ?? ''), Number(item.duration_seconds));
      counts.set(key, (counts.get(key) ?? 0) + 1);
    }
    for (const shot of Array.isArray(entry.screenshots) ? entry.screenshots : []) {
      if (isObject(shot) && typeof shot.image_path === 'string') facts.shots.add(shotKey(session, shot.image_path));
    }
  }
  return facts;
}
