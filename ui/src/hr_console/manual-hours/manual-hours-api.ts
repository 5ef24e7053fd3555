// Manual hours on the backend: the list of every employee's requests and HR entries, decisions,
// and HR's own entries.
import { apiErrorText } from '../../shared/hr-text';
import { apiPath, hrRequest } from '../kit/hr-api';
import { manualHoursList, manualEntryBody, type ManualEntryForm, type ManualHoursEntry } from './manual-hours-rules';

export async function loadManualHours(token: string): Promise<ManualHoursEntry[]> {
  const reply = await hrRequest(token, '/hours/hr/manual-requests');
  if (!reply.ok) throw new Error(apiErrorText(reply.body, `Failed to load manual hours (HTTP ${reply.status})`));
  return manualHoursList(reply.body);
}

async function send(token: string, path: string, method: 'PATCH' | 'POST' | 'PUT' | 'DELETE', json: unknown, fallback: string): Promise<void> {
  const reply = await hrRequest(token, path, { method, json });
  if (!reply.ok) throw new Error(apiErrorText(reply.body, fallback));
}

export const decideManualHours = (token: string, id: number, status: 'Approved' | 'Rejected', rejectionReason: string) =>
  send(token, apiPath('hours', 'hr', 'manual-requests', id), 'PATCH', { status, rejection_reason: rejectionReason }, `Failed to ${status.toLowerCase()} manual hours.`);

export const addManualEntries = (token: string, employeeIds: number[], form: ManualEntryForm) =>
  send(token, '/hours/hr/manual-entries', 'POST', { employee_ids: employeeIds, ...manualEntryBody(form) }, 'Failed to save manual hours.');

export const updateManualEntry = (token: string, id: number, form: ManualEntryForm) =>
  send(token, apiPath('hours', 'hr', 'manual-entries', id), 'PUT', manualEntryBody(form), 'Failed to save manual hours.');

export const deleteManualEntry = (token: string, id: number) => send(token, apiPath('hours', 'hr', 'manual-entries', id), 'DELETE', undefined, 'Failed to delete manual hours.');
