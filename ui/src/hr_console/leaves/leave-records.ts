// Leave days as the backend sends them, read into the console's one form, and their grouping
// into the ranges the requests table shows.
import { addDaysToDateKey } from '../../shared/time';
import type { LeaveRequest } from '../kit/records';

export type { LeaveRequest };

// A row of the requests table: its first day's fields, the day ids in date order and the span.
export interface LeaveRange extends LeaveRequest {
  ids: string[];
  startDate: string;
  endDate: string;
  dayCount: number;
}

type Raw = Record<string, unknown>;

const present = (value: unknown) => value !== undefined && value !== null;
function first(raw: Raw, names: string[]): unknown {
  for (const name of names) if (present(raw[name])) return raw[name];
  return undefined;
}
const textOf = (value: unknown) => (present(value) ? String(value) : '');
const optionalText = (value: unknown) => (present(value) ? String(value) : undefined);
function optionalNumber(value: unknown): number | undefined {
  if (!present(value) || value === '') return undefined;
  const n = Number(value);
  return Number.isFinite(n) ? n : undefined;
}

export function normalizeLeaveRequest(value: unknown): LeaveRequest {
  const raw = (value !== null && typeof value === 'object' ? value : {}) as Raw;
  const record: LeaveRequest = {
    id: textOf(first(raw, ['id', '_id', 'leaveId', 'leave_id'])),
    employeeId: Number(first(raw, ['employeeId', 'employee_id', 'empId', 'emp_id'])),
    employeeName: textOf(first(raw, ['employeeName', 'employee_name', 'name'])),
    type: textOf(first(raw, ['type', 'leaveType', 'leave_type'])),
    date: textOf(first(raw, ['date', 'leaveDate', 'leave_date'])),
    status: textOf(raw.status) || 'Pending',
    reason: textOf(raw.reason),
    rejectionReason: textOf(first(raw, ['rejectionReason', 'rejection_reason'])),
    createdAt: textOf(first(raw, ['createdAt', 'created_at'])),
  };
  const optional = {
    requestGroupId: optionalText(first(raw, ['requestGroupId', 'request_group_id'])),
    hours: optionalNumber(first(raw, ['hours', 'leaveHours', 'leave_hours'])),
    medicalLeaveDuration: optionalText(first(raw, ['medicalLeaveDuration', 'medical_leave_duration'])),
    specialLeaveType: optionalText(first(raw, ['specialLeaveType', 'special_leave_type'])),
    specialLeaveOther: optionalText(first(raw, ['specialLeaveOther', 'special_leave_other'])),
  };
  for (const [key, field] of Object.entries(optional)) if (field !== undefined) (record as unknown as Raw)[key] = field;
  return record;
}

// A list reply: an array, or an object holding it under `data`, `results` or `requests`.
export function normalizeLeaveList(body: unknown): LeaveRequest[] {
  let list: unknown = body;
  if (body !== null && typeof body === 'object' && !Array.isArray(body)) {
    const holder = body as Raw;
    list = first(holder, ['data', 'results', 'requests']);
  }
  return Array.isArray(list) ? list.map(normalizeLeaveRequest) : [];
}

const compareText = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);
const numericId = (id: string) => (id.trim() === '' ? NaN : Number(id));
// Numeric order when both ids are numbers, so the days of one request (ids 9, 10, 11) stay
// together; text order otherwise.
function compareIds(a: string, b: string): number {
  const x = numericId(a);
  const y = numericId(b);
  if (Number.isFinite(x) && Number.isFinite(y)) return x - y;
  return compareText(a, b);
}

function joins(row: LeaveRange, record: LeaveRequest): boolean {
  if (record.date !== addDaysToDateKey(row.endDate, 1)) return false;
  // Days of one request join while they share a status: after a partly failed decision a day
  // still pending keeps its own row (and its buttons).
  if (row.requestGroupId && row.requestGroupId === record.requestGroupId) return row.status === record.status;
  return (
    row.type === 'Annual' &&
    record.type === 'Annual' &&
    row.employeeId === record.employeeId &&
    row.status === record.status &&
    row.reason === record.reason &&
    row.rejectionReason === record.rejectionReason
  );
}

// This console's grouping: by request group (or, for ungrouped days, by id), then date.
export function groupLeaveRanges(list: LeaveRequest[]): LeaveRange[] {
  const sorted = [...list].sort((a, b) => {
    const groupA = a.requestGroupId ?? '';
    const groupB = b.requestGroupId ?? '';
    const byGroup = groupA || groupB ? compareText(groupA || a.id, groupB || b.id) : compareIds(a.id, b.id);
    return byGroup || compareText(a.date, b.date) || compareIds(a.id, b.id);
  });
  const rows: LeaveRange[] = [];
  for (const record of sorted) {
    const last = rows[rows.length - 1];
    if (last && joins(last, record)) {
      last.ids.push(record.id);
      last.endDate = record.date;
      last.dayCount += 1;
    } else {
      rows.push({ ...record, ids: [record.id], startDate: record.date, endDate: record.date, dayCount: 1 });
    }
  }
  return rows.sort(
    (a, b) => compareText(b.createdAt, a.createdAt) || compareText(b.startDate, a.startDate) || (Number(b.ids[0]) || 0) - (Number(a.ids[0]) || 0),
  );
}

export const rangeText = (range: LeaveRange, between = ' to ') => (range.startDate === range.endDate ? range.startDate : `${range.startDate}${between}${range.endDate}`);

// Ids the console made itself before the backend answered: nothing can be decided on them.
export const isClientId = (id: string) => id.startsWith('temp-') || id.startsWith('pending-');
