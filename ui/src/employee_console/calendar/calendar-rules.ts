// The company calendar as the employee sees it: the items' colours and schedule pills and the
// month keys of the office-leave filter.
import { toDateKey } from '../../shared/time';
import type { CalendarItem } from '../kit/calendar-items';

export type CalendarColor = 'pink' | 'indigo' | 'green' | 'orange' | 'sky';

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
