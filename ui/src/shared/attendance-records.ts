// Attendance as the backend computes it: the day of one employee (status, times, tracking and
// manual sessions, fingerprint punches), read by the employee and HR consoles. The backend
// writes snake_case; every field is read in camelCase or snake_case, camelCase first, and an
// absent field takes its default.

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
  terminalSn: string | null;
  terminalAlias: string | null;
}

export interface AttendanceDay {
  date: string;
  employeeId: number;
  employeeName: string;
  status: string | null;
  statusNote: string | null;
  firstStart: string | null;
  lastStop: string | null;
  totalWorkedSeconds: number;
  missingSeconds: number;
  requiredSeconds: number;
  sessions: AttendanceSession[];
  biometricPunches: BiometricPunch[];
}

type Raw = Record<string, unknown>;

const isRaw = (value: unknown): value is Raw => value !== null && typeof value === 'object' && !Array.isArray(value);

function field(raw: Raw, camel: string, snake: string): unknown {
  return raw[camel] !== undefined ? raw[camel] : raw[snake];
}

const textOrNull = (value: unknown) => (value === null || value === undefined ? null : String(value));
const textOrEmpty = (value: unknown) => (value === null || value === undefined ? '' : String(value));

function numberOrZero(value: unknown): number {
  if (value === null || value === undefined || value === '') return 0;
  const n = typeof value === 'number' ? value : Number(value);
  return Number.isFinite(n) ? n : 0;
}

const records = (value: unknown): Raw[] => (Array.isArray(value) ? value.filter(isRaw) : []);

function normalizeSession(s: Raw): AttendanceSession {
  return {
    id: textOrEmpty(s.id),
    source: textOrEmpty(s.source),
    startTime: textOrNull(field(s, 'startTime', 'start_time')),
    stopTime: textOrNull(field(s, 'stopTime', 'stop_time')),
    durationSeconds: numberOrZero(field(s, 'durationSeconds', 'duration_seconds')),
    state: textOrEmpty(s.state),
  };
}

function normalizePunch(p: Raw): BiometricPunch {
  return {
    id: numberOrZero(p.id),
    punchTime: textOrEmpty(field(p, 'punchTime', 'punch_time')),
    state: p.state,
    verifyType: field(p, 'verifyType', 'verify_type') ?? null,
    terminalSn: textOrNull(field(p, 'terminalSn', 'terminal_sn')),
    terminalAlias: textOrNull(field(p, 'terminalAlias', 'terminal_alias')),
  };
}

export function normalizeAttendanceDay(reply: unknown): AttendanceDay {
  const raw = isRaw(reply) ? reply : {};
  return {
    date: textOrEmpty(raw.date),
    employeeId: numberOrZero(field(raw, 'employeeId', 'employee_id')),
    employeeName: textOrEmpty(field(raw, 'employeeName', 'employee_name')),
    status: textOrNull(raw.status),
    statusNote: textOrNull(field(raw, 'statusNote', 'status_note')),
    firstStart: textOrNull(field(raw, 'firstStart', 'first_start')),
    lastStop: textOrNull(field(raw, 'lastStop', 'last_stop')),
    totalWorkedSeconds: numberOrZero(field(raw, 'totalWorkedSeconds', 'total_worked_seconds')),
    missingSeconds: numberOrZero(field(raw, 'missingSeconds', 'missing_seconds')),
    requiredSeconds: numberOrZero(field(raw, 'requiredSeconds', 'required_seconds')),
    sessions: records(raw.sessions).map(normalizeSession),
    biometricPunches: records(field(raw, 'biometricPunches', 'biometric_punches')).map(normalizePunch),
  };
}
