// Manual-hours requests (placeholder until the manual-hours section arrives) and one employee's
// attendance day.
import { normalizeAttendanceDay, type AttendanceDay } from '../../shared/attendance-records';
import { apiPath, hrRequest, listOrEmpty, quietGet, replyText } from '../kit/hr-api';
import type { ManualHoursEntry } from '../kit/records';

export function loadManualHours(token: string): Promise<ManualHoursEntry[]> {
  return quietGet(token, '/hours/hr/manual-requests', listOrEmpty<ManualHoursEntry>, []);
}

// The day as the backend computed it; rejects with the text the tab shows.
export async function loadAttendanceDay(token: string, employeeId: number, date: string): Promise<AttendanceDay> {
  const reply = await hrRequest(token, apiPath('attendance', 'day'), { query: { employee_id: employeeId, date_value: date } });
  if (!reply.ok) throw new Error(replyText(reply.body, 'detail') || `Failed to load attendance (HTTP ${reply.status})`);
  return normalizeAttendanceDay(reply.body);
}
