// Rows of the attendance history (GET /attendance/history) as the progress report sums them:
// every field read in camelCase or snake_case (camelCase first), numbers 0 when absent.

export interface AttendanceRecord {
  date: string;
  clockIn: string | null;
  clockOut: string | null;
  status: string;
  workedSeconds: number;
  missingSeconds: number;
  idleSeconds: number;
  productiveSeconds: number;
  productivityScore: number;
}

type Raw = Record<string, unknown>;

const pick = (raw: Raw, camel: string, snake: string) => (raw[camel] !== undefined ? raw[camel] : raw[snake]);

// A value that is not a finite number counts as 0.
function numberOf(value: unknown): number {
  const number = typeof value === 'number' ? value : typeof value === 'string' && value.trim() ? Number(value) : Number.NaN;
  return Number.isFinite(number) ? number : 0;
}

const textOrNull = (value: unknown) => (typeof value === 'string' ? value : null);

export function normalizeAttendanceRecord(reply: unknown): AttendanceRecord {
  const raw: Raw = reply !== null && typeof reply === 'object' ? (reply as Raw) : {};
  const date = raw.date ?? raw.attendanceDate ?? raw.attendance_date;
  const status = raw.status;
  return {
    date: typeof date === 'string' ? date : '',
    clockIn: textOrNull(pick(raw, 'clockIn', 'clock_in')),
    clockOut: textOrNull(pick(raw, 'clockOut', 'clock_out')),
    status: typeof status === 'string' ? status : 'Absent',
    workedSeconds: numberOf(pick(raw, 'workedSeconds', 'worked_seconds')),
    missingSeconds: numberOf(pick(raw, 'missingSeconds', 'missing_seconds')),
    idleSeconds: numberOf(pick(raw, 'idleSeconds', 'idle_seconds')),
    productiveSeconds: numberOf(pick(raw, 'productiveSeconds', 'productive_seconds')),
    productivityScore: numberOf(pick(raw, 'productivityScore', 'productivity_score')),
  };
}

// A history reply: a bare list, or the list in `data`, `results` or `records` (in this order);
// anything else is an empty list.
export function attendanceRecords(reply: unknown): AttendanceRecord[] {
  let list: unknown = reply;
  if (!Array.isArray(list) && list !== null && typeof list === 'object') {
    const holder = list as Raw;
    list = [holder.data, holder.results, holder.records].find(Array.isArray);
  }
  return Array.isArray(list) ? list.map(normalizeAttendanceRecord) : [];
}
