// The company calendar's rules: stored items read into their known values, merged with the
// built-in public holidays, their shown status, the list filters, the dialog's checks and body,
// and what the office-leave switch accepts as the backend's answer.
import { apiErrorText } from '../../shared/hr-text';
import { builtInPublicHolidays, normalizeHolidayCategory, normalizeHolidayStatus, normalizeHolidayType } from '../../shared/holidays';
import type { Holiday } from '../kit/records';

export interface CalendarItem {
  id: number | string;
  date: string;
  name: string;
  type: string;
  category: string;
  status: string;
  source: string;
  description: string;
  office_leave: boolean;
  persistedId?: number | string;
  [field: string]: unknown;
}

export type CategoryChoice = 'Holiday' | 'Announcement' | 'Event' | 'Other';

export interface CalendarForm {
  date: string;
  name: string;
  description: string;
  type: string;
  category: string;
  status: string;
  office_leave: boolean;
  id?: number | string;
  [field: string]: unknown;
}

export const newCalendarForm = (): CalendarForm => ({ date: '', name: '', description: '', type: 'Public', category: 'Holiday', status: 'Scheduled', office_leave: false });

const text = (value: unknown) => (typeof value === 'string' ? value : '');

// One stored item with its type, category and status normalised; office leave only for holidays.
export function normalizeHoliday(raw: unknown): Holiday {
  const item = raw !== null && typeof raw === 'object' ? (raw as Record<string, unknown>) : {};
  const category = normalizeHolidayCategory(text(item.category) || null);
  return {
    ...item,
    id: item.id as number,
    date: text(item.date),
    name: text(item.name),
    type: normalizeHolidayType(text(item.type) || null),
    category,
    status: normalizeHolidayStatus(text(item.status) || null),
    office_leave: category === 'Holiday' && (item.office_leave === true || item.officeLeave === true),
  };
}

export const calendarItemKey = (item: { date: string; name: string }) => `${item.date}|${item.name.trim().toLowerCase()}`;

// Built-in holidays with what the stored items of the same key lend them, then every other stored
// item; ordered by date, then name.
export function mergedCalendarItems(stored: Holiday[]): CalendarItem[] {
  const byKey = new Map<string, Holiday>();
  for (const item of stored) {
    const earlier = byKey.get(calendarItemKey(item));
    if (!earlier) {
      byKey.set(calendarItemKey(item), item);
      continue;
    }
    const holiday = normalizeHolidayCategory(item.category) === 'Holiday';
    byKey.set(calendarItemKey(item), {
      ...earlier,
      ...item,
      description: text(item.description) || text(earlier.description),
      office_leave: holiday && (item.office_leave === true || earlier.office_leave === true),
    });
  }
  const builtInKeys = new Set<string>();
  const builtIns: CalendarItem[] = builtInPublicHolidays.map((holiday) => {
    const key = calendarItemKey(holiday);
    builtInKeys.add(key);
    const lent = byKey.get(key);
    return {
      ...holiday,
      category: 'Holiday',
      status: 'Scheduled',
      office_leave: lent?.office_leave === true,
      persistedId: lent?.id,
      description: text(lent?.description),
    };
  });
  const companyItems: CalendarItem[] = stored
    .filter((item) => !builtInKeys.has(calendarItemKey(item)))
    .map((item) => ({
      ...item,
      type: normalizeHolidayType(item.type),
      category: normalizeHolidayCategory(item.category),
      status: normalizeHolidayStatus(item.status),
      source: text(item.source) || 'Company',
      office_leave: item.office_leave === true,
      description: text(item.description),
      persistedId: item.id,
    }));
  return [...builtIns, ...companyItems].sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
}

// Postponed and Cancelled as stored; a past non-holiday item "Completed"; else "Scheduled".
export function calendarItemStatus(item: CalendarItem, todayKey: string): string {
  const stored = normalizeHolidayStatus(item.status);
  if (stored !== 'Scheduled') return stored;
  if (item.category !== 'Holiday' && item.date < todayKey) return 'Completed';
  return 'Scheduled';
}

export interface CalendarFilters {
  search: string;
  month: string; // "All" or YYYY-MM
  category: string; // "All" or a normalised category
  status: string; // "All" or a shown status
}

export function filterCalendarItems(items: CalendarItem[], filters: CalendarFilters, todayKey: string): CalendarItem[] {
  const needle = filters.search.trim().toLowerCase();
  return items.filter((item) => {
    if (needle && !item.name.toLowerCase().includes(needle) && !item.description.toLowerCase().includes(needle)) return false;
    if (filters.category !== 'All' && item.category !== filters.category) return false;
    if (filters.status !== 'All' && calendarItemStatus(item, todayKey) !== filters.status) return false;
    if (filters.month !== 'All' && !item.date.startsWith(filters.month)) return false;
    return true;
  });
}

// A client-made id (an optimistic row not stored yet) gets no edit or delete.
export const isClientId = (id: unknown) => typeof id === 'string' && (id.startsWith('pending-') || id.startsWith('temp-'));

export interface FormErrors {
  date?: string;
  name?: string;
  category?: string;
}

export function calendarFormErrors(form: CalendarForm, chooser: CategoryChoice): FormErrors {
  const errors: FormErrors = {};
  if (!form.date) errors.date = 'Please select a date.';
  if (!form.name.trim()) errors.name = 'Please enter a holiday name.';
  if (chooser === 'Other' && !form.category.trim()) errors.category = 'Please enter a category name.';
  return errors;
}

export function calendarFormBody(form: CalendarForm, chooser: CategoryChoice): Record<string, unknown> {
  const { persistedId: _persisted, ...record } = form;
  const category = chooser === 'Other' ? form.category.trim() : normalizeHolidayCategory(form.category);
  const holiday = category === 'Holiday';
  return {
    ...record,
    category,
    status: holiday ? 'Scheduled' : normalizeHolidayStatus(form.status),
    type: form.type || 'Company',
    office_leave: holiday && form.office_leave === true,
  };
}

// What choosing a category in the dialog makes of the form.
export function chooseCategory(form: CalendarForm, choice: CategoryChoice): CalendarForm {
  const holiday = choice === 'Holiday';
  return {
    ...form,
    category: choice === 'Other' ? '' : choice,
    office_leave: holiday ? form.office_leave : false,
    type: holiday ? form.type || 'Public' : 'Company',
    status: holiday ? '' : normalizeHolidayStatus(form.status),
  };
}

// The form for editing a non-holiday item, and its chooser.
export function editFormOf(item: CalendarItem): { form: CalendarForm; chooser: CategoryChoice } {
  const category = normalizeHolidayCategory(item.category);
  const chooser: CategoryChoice = category === 'Announcement' || category === 'Event' ? category : 'Other';
  return { form: { ...item, type: item.type, category, status: normalizeHolidayStatus(item.status), office_leave: false }, chooser };
}

// The backend's answer to the switch: the stored item, or why the switch failed.
export type OfficeLeaveOutcome = { ok: true; stored: Record<string, unknown> | null } | { ok: false; reason: string };

export function officeLeaveOutcome(reply: { ok: boolean; status: number; body: unknown }, wanted: boolean): OfficeLeaveOutcome {
  if (!reply.ok) return { ok: false, reason: apiErrorText(reply.body, `Server returned ${reply.status}.`) };
  const body = reply.body !== null && typeof reply.body === 'object' && !Array.isArray(reply.body) ? (reply.body as Record<string, unknown>) : null;
  const value = body?.office_leave ?? body?.officeLeave;
  if (!body || value === undefined) return { ok: false, reason: 'The server response did not include office_leave.' };
  if (body.id !== undefined && body.id !== null && (value === true) !== wanted) {
    return { ok: false, reason: `Server saved ${value === true ? 'Office Leave' : 'Working Day'} instead.` };
  }
  return { ok: true, stored: body.id !== undefined && body.id !== null ? { ...body, office_leave: value === true } : null };
}

// The stored list changed at once by a switch: the item with the list id or the same key takes the
// row's fields and the new value; added when there is none.
export function withOfficeLeave(stored: Holiday[], row: CalendarItem, listId: number | string, value: boolean): Holiday[] {
  const fields = { date: row.date, name: row.name, description: row.description || '', type: row.type, source: 'Company', office_leave: value };
  const key = calendarItemKey(row);
  let found = false;
  const next = stored.map((item) => {
    if (item.id !== listId && calendarItemKey(item) !== key) return item;
    found = true;
    return { ...item, ...fields };
  });
  return found ? next : [...next, { id: listId as number, category: 'Holiday', status: 'Scheduled', ...fields }];
}
