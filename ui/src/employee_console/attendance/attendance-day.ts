// The attendance day as the backend computes it, read from either camelCase or snake_case keys
// (camelCase first), with the labels the Attendance tab shows.

export interface AttendanceSession {
  id: string;
  source: string;
  startTime: string | null;
  stopTime: string | null;
  durationSeconds: number;
  state: string;
}

export interface BiometricPunch {
  id: number;
  punchTime: string;
  state: unknown;
  verifyType: unknown;
  terminalSn: string;
  terminalAlias: string;
}

export interface AttendanceDay {
  date: string;
  status: string | null;
  statusNote: string | null;
  firstStart: string | null;
  lastStop: string | null;
  totalWorkedSeconds: number;
  missingSeconds: number;
  sessions: AttendanceSession[];
  biometricPunches: BiometricPunch[];
}

type Raw = Record<string, unknown>;

function field(raw: Raw, camel: string, snake: string): unknown {
  return raw[camel] !== undefined ? raw[camel] : raw[snake];
}

const textOrNull = (value: unknown) =>
  value === null || value === undefined ? null : String(value);
const textOrEmpty = (value: unknown) => (value === null || value === undefined ? '' : String(value));

function numberOrZero(value: unknown): number {
  const n = typeof value === 'number' ? value : Number(value);
  return value === null || value === undefined || !Number.isFinite(n) ? 0 : n;
}

const records = (value: unknown): Raw[] =>
  Array.isArray(value) ? value.filter((v): v is Raw => v !== null && typeof v === 'object') : [];

export function normalizeAttendanceDay(reply: unknown): AttendanceDay {
  const raw = (reply && typeof reply === 'object' ? reply : {}) as Raw;
  return {
    date: textOrEmpty(raw.date),
    status: textOrNull(raw.status),
    statusNote: textOrNull(field(raw, 'statusNote', 'status_note')),
    firstStart: textOrNull(field(raw, 'firstStart', 'first_start')),
    lastStop: textOrNull(field(raw, 'lastStop', 'last_stop')),
    totalWorkedSeconds: numberOrZero(field(raw, 'totalWorkedSeconds', 'total_worked_seconds')),
    missingSeconds: numberOrZero(field(raw, 'missingSeconds', 'missing_seconds')),
    sessions: records(raw.sessions).map((s) => ({
      id: textOrEmpty(s.id),
      source: textOrEmpty(s.source),
      startTime: textOrNull(field(s, 'startTime', 'start_time')),
      stopTime: textOrNull(field(s, 'stopTime', 'stop_time')),
      durationSeconds: numberOrZero(field(s, 'durationSeconds', 'duration_seconds')),
      state: textOrEmpty(s.state),
    })),
    biometricPunches: records(field(raw, 'biometricPunches', 'biometric_punches')).map((p) => ({
      id: numberOrZero(p.id),
      punchTime: textOrEmpty(field(p, 'punchTime', 'punch_time')),
      state: p.state,
      verifyType: field(p, 'verifyType', 'verify_type'),
      terminalSn: textOrEmpty(field(p, 'terminalSn', 'terminal_sn')),
      terminalAlias: textOrEmpty(field(p, 'terminalAlias', 'terminal_alias')),
    })),
  };
}

export const plural = (n: number, word: string, suffix: string) =>
  `${n} ${word}${n === 1 ? '' : suffix}`;

// "Request Manual Hours" is offered for a past day with missing time that is not a leave day.
export function offersManualHours(day: AttendanceDay, dateKey: string, todayKey: string): boolean {
  return dateKey < todayKey && day.missingSeconds > 0 && day.status !== 'Leave';
}
