// The company calendar items read from GET /holidays: normalised, de-duplicated and sorted, and
// which of them are office leaves.
import {
  normalizeHolidayCategory,
  normalizeHolidayStatus,
  normalizeHolidayType,
} from '../../shared/holidays';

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
