// One employee's attendance day.
import { normalizeAttendanceDay, type AttendanceDay } from '../../shared/attendance-records';
import { apiPath, hrRequest, replyText } from '../kit/hr-api';

// The day as the backend computed it; rejects with the text the tab shows.
export async function loadAttendanceDay(token: string, employeeId: number, date: string): Promise<AttendanceDay> {
  const reply = await hrRequest(token, apiPath('attendance', 'day'), { query: { employee_id: employeeId, date_value: date } });
  if (!reply.ok) throw new Error(replyText(reply.body, 'detail') || `Failed to load attendance (HTTP ${reply.status})`);
  return normalizeAttendanceDay(reply.body);
}
