// The company calendar as the employee sees it: items read from GET /holidays, normalised,
// de-duplicated and sorted; which are office leaves; their colours and schedule pills; and the
// month keys of the office-leave filter.
import {
  normalizeHolidayCategory,
  normalizeHolidayStatus,
  normalizeHolidayType,
} from '../../shared/holidays';
import { toDateKey } from '../../shared/time';

export interface CalendarItem {
  id: unknown;
  date: string;
  name: string;
  description: string;
  type: string;
  category: string;
  status: string;
  office_leave: boolean;
}

export type CalendarColor = 'pink' | 'indigo' | 'green' | 'orange' | 'sky';

function normalizeItem(raw: Record<string, unknown>): CalendarItem {
  const category = normalizeHolidayCategory(raw.category as string | undefined);
  const flag = raw.office_leave !== undefined ? raw.office_leave : raw.officeLeave;
  return {
    id: raw.id,
    date: typeof raw.date === 'string' ? raw.date : '',
    name: typeof raw.name === 'string' ? raw.name : '',
    description: typeof raw.description === 'string' ? raw.description : '',
    type: normalizeHolidayType(raw.type as string | undefined),
    category,
    status: normalizeHolidayStatus(raw.status as string | undefined),
    office_leave: category === 'Holiday' && flag === true,
  };
}

export function calendarItems(reply: unknown): CalendarItem[] {
  const list = Array.isArray(reply) ? reply : [];
  const seen = new Set<string>();
  const items: CalendarItem[] = [];
  for (const raw of list) {
    if (!raw || typeof raw !== 'object') continue;
    const item = normalizeItem(raw as Record<string, unknown>);
    const key = `${item.date}|${item.name.trim().toLowerCase()}|${item.category}`;
    if (seen.has(key)) continue;
    seen.add(key);
    items.push(item);
  }
  return items.sort((a, b) =>
    a.date < b.date ? -1 : a.date > b.date ? 1 : a.name.localeCompare(b.name),
  );
}

export const officeLeavesOf = (items: CalendarItem[]) =>
  items.filter((item) => item.category === 'Holiday' && item.office_leave);

export function calendarItemStyle(item: CalendarItem): CalendarColor {
  if (item.category === 'Announcement') return 'pink';
  if (item.category === 'Event') return 'indigo';
  if (item.office_leave) return 'green';
  if (item.type === 'Mercantile') return 'orange';
  return 'sky';
}

export function calendarItemSchedule(item: CalendarItem, todayKey: string): string {
  if (item.status === 'Postponed' || item.status === 'Cancelled') return item.status;
  if (item.category !== 'Holiday' && item.date < todayKey) return 'Completed';
  return 'Scheduled';
}

// The line a day cell shows for an item.
export function calendarCellLine(item: CalendarItem): string {
  if (item.office_leave) return `Office Leave - ${item.name}`;
  if (item.category !== 'Holiday') return `${item.category} - ${item.name}`;
  return item.name;
}

export type OfficeLeaveFilter = 'this' | 'next' | 'custom';

// YYYY-MM of the current month, or of the next one.
export function filterMonthKey(filter: OfficeLeaveFilter, customMonth: string, now: Date): string {
  if (filter === 'custom') return customMonth;
  const first = new Date(now.getFullYear(), now.getMonth() + (filter === 'next' ? 1 : 0), 1);
  return toDateKey(first).slice(0, 7);
}

// The years the month filter offers: the year around now and every office leave's year.
export function officeLeaveYears(officeLeaves: CalendarItem[], now: Date): number[] {
  const year = now.getFullYear();
  const years = new Set([year - 1, year, year + 1]);
  for (const item of officeLeaves) {
    const y = Number(item.date.slice(0, 4));
    if (Number.isInteger(y) && y > 0) years.add(y);
  }
  return Array.from(years).sort((a, b) => a - b);
}

export function nextOfficeLeave(officeLeaves: CalendarItem[], todayKey: string): CalendarItem | null {
  return officeLeaves.find((item) => item.date >= todayKey) ?? null;
}
