// The company calendar on the backend: the list, saving and deleting an item, and the office-leave
// switch's upsert.
import { apiPath, hrRequest, type HrReply } from '../kit/hr-api';
import type { Holiday } from '../kit/records';
import { normalizeHoliday } from './calendar-items';

export async function loadHolidays(token: string): Promise<Holiday[]> {
  const reply = await hrRequest(token, '/holidays');
  if (!reply.ok) throw new Error('Failed to load holidays');
  return Array.isArray(reply.body) ? reply.body.map(normalizeHoliday) : [];
}

// PATCH for an item that has an id, POST for a new one. Rejects only when no reply came.
export function saveHolidayItem(token: string, body: Record<string, unknown>, id: unknown): Promise<HrReply> {
  if (id !== undefined && id !== null && id !== '') return hrRequest(token, apiPath('holidays', String(id)), { method: 'PATCH', json: body });
  return hrRequest(token, '/holidays', { method: 'POST', json: body });
}

export function deleteHoliday(token: string, id: unknown): Promise<HrReply> {
  return hrRequest(token, apiPath('holidays', String(id)), { method: 'DELETE' });
}

export function postOfficeLeave(token: string, body: { date: string; name: string; description: string; type: string; office_leave: boolean }): Promise<HrReply> {
  return hrRequest(token, '/holidays', { method: 'POST', json: body });
}
