// Manual-hours requests and one employee's attendance day. Placeholder until the attendance tab
// arrives.
import { listOrEmpty, quietGet, replyObject } from '../kit/hr-api';
import type { AttendanceDay, ManualHoursEntry } from '../kit/records';

export function loadManualHours(token: string): Promise<ManualHoursEntry[]> {
  return quietGet(token, '/hours/hr/manual-requests', listOrEmpty<ManualHoursEntry>, []);
}

export function loadAttendanceDay(token: string, employeeId: number, date: string): Promise<AttendanceDay | null> {
  return quietGet(token, '/attendance/day', replyObject, null, { employee_id: employeeId, date_value: date });
}
