// The employee directory's requests.
import { apiPath } from '../../shared/backend';
import { hrRequest, listOrEmpty, type HrReply } from '../kit/hr-api';
import type { EmployeeRecord } from '../kit/types';

// One collator for the whole sort: the locale's order, without a collator made per comparison.
const collator = new Intl.Collator();
const byName = (a: EmployeeRecord, b: EmployeeRecord) => collator.compare(a.name ?? '', b.name ?? '');

// The list sorted by name in locale order (a missing name sorts as an empty one).
export function sortEmployees(list: EmployeeRecord[]): EmployeeRecord[] {
  return [...list].sort(byName);
}

// GET /employees; a reply that is not a success fails the tab's load.
export async function loadEmployees(token: string): Promise<EmployeeRecord[]> {
  const reply = await hrRequest(token, '/employees');
  if (!reply.ok) throw new Error('Failed to load employees');
  return sortEmployees(listOrEmpty<EmployeeRecord>(reply.body));
}

export interface NewEmployee {
  name: string;
  nameWithInitial: string;
  email: string;
  temporaryPassword: string;
  joinDate: string;
  phone: string;
  dob: string;
  nic: string;
  address: { line1: string; line2: string; city: string; postalCode: string };
  role: string;
  salary: number;
}

export const createEmployee = (token: string, employee: NewEmployee): Promise<HrReply> =>
  hrRequest(token, '/employees', { method: 'POST', json: employee });

export interface EmployeeChanges {
  name: string;
  email: string;
  role: string;
  joining_date: string;
  employment_status: string;
  notice_period_start_date: string | null;
  notice_period_end_date: string | null;
  separation_date: string | null;
  termination_date: string | null;
  screenshots_enabled: boolean;
}

export const updateEmployee = (token: string, id: number, changes: EmployeeChanges): Promise<HrReply> =>
  hrRequest(token, apiPath('employees', id), { method: 'PATCH', json: changes });

export const setScreenshotPolicy = (token: string, ids: number[], enabled: boolean): Promise<HrReply> =>
  hrRequest(token, '/employees/screenshot-policy', { method: 'PATCH', json: { employee_ids: ids, screenshots_enabled: enabled } });

export const resetEmployeeDevice = (token: string, id: number): Promise<HrReply> =>
  hrRequest(token, apiPath('employees', id, 'reset-device'), { method: 'POST' });

export const setHrAccess = (token: string, id: number, granted: boolean): Promise<HrReply> =>
  hrRequest(token, apiPath('employees', id, granted ? 'assign-hr' : 'unassign-hr'), { method: 'POST' });
