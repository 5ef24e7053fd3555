// Colours and labels of the calendar's cells, buttons and badges.
import type { CalendarItem } from './calendar-items';

export const typeTone = (type: unknown) => (type === 'Mercantile' ? 'orange' : type === 'Company' ? 'purple' : 'sky');
export const categoryTone = (category: string) => (category === 'Announcement' ? 'pink' : category === 'Event' ? 'indigo' : 'slate');
export const statusTone = (status: string) => (status === 'Completed' ? 'emerald' : status === 'Postponed' ? 'amber' : status === 'Cancelled' ? 'rose' : 'slate');

// A cell's colour: first match wins.
export function cellTone(items: CalendarItem[]): string {
  if (items.some((item) => item.category === 'Holiday' && item.office_leave)) return 'emerald';
  if (items.some((item) => item.category === 'Announcement')) return 'pink';
  if (items.some((item) => item.category === 'Event')) return 'indigo';
  if (items.some((item) => item.type === 'Mercantile')) return 'orange';
  return items.length > 0 ? 'neutral' : '';
}

export const itemTone = (item: CalendarItem) => (item.category === 'Holiday' ? (item.office_leave ? 'emerald' : typeTone(item.type)) : categoryTone(item.category));

const monthName = (locale: string | undefined, withYear: boolean) => new Intl.DateTimeFormat(locale, withYear ? { month: 'long', year: 'numeric' } : { month: 'long' });
export const monthTitle = (date: Date) => monthName(undefined, true).format(date);
export const monthOnly = (date: Date) => monthName(undefined, false).format(date);
// The month filter's options are in English, whatever the platform's language.
export const monthFilterLabel = (monthKey: string) => monthName('en-US', true).format(new Date(Number(monthKey.slice(0, 4)), Number(monthKey.slice(5, 7)) - 1, 1));
