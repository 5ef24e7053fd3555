// Manual hours as HR works them: the backend's entries read under one name per field, the panel's
// filters, the entry dialog's checks and the bodies it sends.
import { shortDisplayName } from '../../shared/hr-text';
import type { ManualHoursEntry } from '../kit/records';

export type { ManualHoursEntry };

export const manualActivityTypes = ['Office Meeting', 'Training', 'Official Duty', 'Company Event', 'Other'] as const;


// "9:00", "09:00:00" and "9:5" read as "09:00", "09:00", "09:05"; anything else is none.
export function clockTime(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  const match = /^(\d{1,2}):(\d{1,2})(?::\d{1,2}(?:\.\d+)?)?$/.exec(value.trim());
  if (!match) return null;
  const hours = Number(match[1]);
  const minutes = Number(match[2]);
  if (hours > 23 || minutes > 59) return null;
  return `${String(hours).padStart(2, '0')}:${String(minutes).padStart(2, '0')}`;
}

const pick = (record: Record<string, unknown>, first: string, second?: string) => record[first] ?? (second ? record[second] : undefined);
const textOf = (value: unknown, fallback = '') => (typeof value === 'string' ? value : fallback);
const optionalText = (value: unknown) => (typeof value === 'string' ? value : null);
const numberOf = (value: unknown, fallback: number) => (typeof value === 'number' && Number.isFinite(value) ? value : typeof value === 'string' && value.trim() && Number.isFinite(Number(value)) ? Number(value) : fallback);

export function normalizeManualHoursEntry(raw: unknown): ManualHoursEntry {
  const r = raw !== null && typeof raw === 'object' ? (raw as Record<string, unknown>) : {};
  const createdById = pick(r, 'createdById', 'created_by_id');
  return {
    id: numberOf(r.id, 0),
    employeeId: numberOf(pick(r, 'employeeId', 'employee_id'), 0),
    employeeName: textOf(pick(r, 'employeeName', 'employee_name')) || 'Unknown Employee',
    employeeEmail: textOf(pick(r, 'employeeEmail', 'employee_email')),
    employeeRole: textOf(pick(r, 'employeeRole', 'employee_role')),
    date: textOf(r.date),
    startTime: clockTime(pick(r, 'startTime', 'start_time')),
    endTime: clockTime(pick(r, 'endTime', 'end_time')),
    hours: numberOf(r.hours, 0),
    reason: textOf(r.reason),
    activityType: optionalText(pick(r, 'activityType', 'activity_type')),
    notes: optionalText(r.notes),
    entrySource: pick(r, 'entrySource', 'entry_source') === 'hr' ? 'hr' : 'employee',
    createdById: createdById === undefined || createdById === null ? null : numberOf(createdById, 0),
    createdByName: optionalText(pick(r, 'createdByName', 'created_by_name')),
    status: textOf(r.status) || 'Pending',
    rejectionReason: textOf(pick(r, 'rejectionReason', 'rejection_reason')),
    createdAt: textOf(pick(r, 'createdAt', 'created_at')),
    approvedAt: optionalText(pick(r, 'approvedAt', 'approved_at')),
    updatedAt: optionalText(pick(r, 'updatedAt', 'updated_at')),
  };
}

// An array, or an object holding it under `data`, `results` or `requests`.
export function manualHoursList(body: unknown): ManualHoursEntry[] {
  const record = body !== null && typeof body === 'object' ? (body as Record<string, unknown>) : {};
  const list = Array.isArray(body) ? body : [record.data, record.results, record.requests].find(Array.isArray);
  return Array.isArray(list) ? list.map(normalizeManualHoursEntry) : [];
}

export interface ManualFilters {
  search: string;
  status: string; // "all" or a status
  date: string; // empty or YYYY-MM-DD
}

export function filterManualHours(entries: ManualHoursEntry[], { search, status, date }: ManualFilters): ManualHoursEntry[] {
  const needle = search.trim().toLowerCase();
  return entries.filter((entry) => {
    if (status !== 'all' && entry.status !== status) return false;
    if (date && entry.date !== date) return false;
    if (!needle) return true;
    const texts = [
      entry.employeeName,
      shortDisplayName(entry.employeeName),
      entry.employeeEmail,
      entry.employeeRole,
      String(entry.employeeId),
      entry.reason,
      entry.activityType ?? '',
      entry.notes ?? '',
      entry.createdByName ?? '',
      entry.entrySource === 'hr' ? 'HR added' : 'Employee request',
      entry.date,
    ];
    return texts.some((text) => text.toLowerCase().includes(needle));
  });
}

export interface ManualEntryForm {
  date: string;
  startTime: string;
  endTime: string;
  activityType: string;
  reason: string;
  notes: string;
}

export type ManualEntryErrors = Partial<Record<'employees' | 'date' | 'startTime' | 'endTime' | 'reason' | 'form', string>>;

// Every error of the form at once. Times are compared as zero-padded HH:MM texts, so that "9:30"
// never counts as later than "10:00"; an HR entry never crosses midnight.
export function manualEntryErrors(form: ManualEntryForm, selectedCount: number, editing: boolean, todayKey: string): ManualEntryErrors {
  const errors: ManualEntryErrors = {};
  if (!editing && selectedCount === 0) errors.employees = 'Select at least one employee.';
  if (!form.date) errors.date = 'Select a work date.';
  else if (form.date > todayKey) errors.date = 'Future dates are not allowed.';
  const start = clockTime(form.startTime);
  const end = clockTime(form.endTime);
  if (!start) errors.startTime = 'Select a start time.';
  if (!end) errors.endTime = 'Select an end time.';
  if (start && end && end <= start) errors.endTime = 'End time must be later than start time.';
  if (!form.reason.trim()) errors.reason = 'Enter a reason or description.';
  return errors;
}

// The hours between start and end, or null when the end is not later.
export function entryDuration(startTime: string, endTime: string): number | null {
  const start = clockTime(startTime);
  const end = clockTime(endTime);
  if (!start || !end || end <= start) return null;
  const minutes = (text: string) => Number(text.slice(0, 2)) * 60 + Number(text.slice(3, 5));
  return (minutes(end) - minutes(start)) / 60;
}

export function manualEntryBody(form: ManualEntryForm) {
  const notes = form.notes.trim();
  return {
    date: form.date,
    start_time: clockTime(form.startTime),
    end_time: clockTime(form.endTime),
    activity_type: form.activityType,
    reason: form.reason.trim(),
    notes: notes || null,
  };
}

export const hoursText = (hours: number) => hours.toFixed(2);

// The line under the times: the hours each selected employee gets, or a prompt while the range
// is empty, backwards or incomplete.
export function durationLine(startTime: string, endTime: string): string {
  const duration = entryDuration(startTime, endTime);
  return duration === null ? 'Select a valid time range' : `Duration: ${hoursText(duration)} hours per employee`;
}
