// The employee's attendance day (read by the shared attendance normaliser) and the rules of
// what the Attendance tab offers for it.

import type { AttendanceDay } from '../../shared/attendance-records';

export {
  type AttendanceDay,
  type AttendanceSession,
  type BiometricPunch,
  normalizeAttendanceDay,
} from '../../shared/attendance-records';

export const plural = (n: number, word: string, suffix: string) =>
  `${n} ${word}${n === 1 ? '' : suffix}`;

// "Request Manual Hours" is offered for a past day with missing time that is not a leave day.
export function offersManualHours(day: AttendanceDay, dateKey: string, todayKey: string): boolean {
  return dateKey < todayKey && day.missingSeconds > 0 && day.status !== 'Leave';
}
