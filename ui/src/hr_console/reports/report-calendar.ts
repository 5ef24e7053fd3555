// Calendar arithmetic on date keys (YYYY-MM-DD) and month texts (YYYY-MM). A key names a day of
// the calendar, not an instant: it is counted on a zone-free (UTC) calendar, so no system zone
// can move it to the day before or after.
import { calendarDateOf } from '../../shared/hr-text';

const dayMs = 86_400_000;

interface CalendarDay {
  year: number;
  month: number; // 1-12
  day: number;
}

// The day a key names, or null for any text that is not a real date in the YYYY-MM-DD form.
export function parseDateKey(key: string): CalendarDay | null {
  const date = calendarDateOf(key);
  return date ? { year: date.getUTCFullYear(), month: date.getUTCMonth() + 1, day: date.getUTCDate() } : null;
}

// The year and month of a YYYY-MM text, or null when it is anything else.
export function parseMonthText(text: string): { year: number; month: number } | null {
  const match = /^(\d{4})-(0[1-9]|1[0-2])$/.exec(text);
  return match ? { year: Number(match[1]), month: Number(match[2]) } : null;
}

const two = (n: number) => String(n).padStart(2, '0');

export function dateKeyOf(year: number, month: number, day: number): string {
  return `${String(year).padStart(4, '0')}-${two(month)}-${two(day)}`;
}

const utcMs = (key: string) => calendarDateOf(key)?.getTime() ?? Number.NaN;

function keyOfUtcMs(ms: number): string {
  const date = new Date(ms);
  return dateKeyOf(date.getUTCFullYear(), date.getUTCMonth() + 1, date.getUTCDate());
}

// Sunday = 0 ... Saturday = 6.
export function weekdayOfKey(key: string): number {
  return new Date(utcMs(key)).getUTCDay();
}

export function shiftDateKey(key: string, days: number): string {
  return keyOfUtcMs(utcMs(key) + days * dayMs);
}

export function lastDayOfMonth(year: number, month: number): number {
  return new Date(Date.UTC(year, month, 0)).getUTCDate();
}

// Every key from `start` to `end`, both included; none when `end` comes before `start`.
export function* daysBetween(start: string, end: string): Generator<string> {
  const last = utcMs(end);
  for (let ms = utcMs(start); ms <= last; ms += dayMs) yield keyOfUtcMs(ms);
}

// A moment inside the day a key names, whatever zone a formatter shows it in: noon UTC falls on
// the same calendar day in every zone from UTC-11 to UTC+11, the organisation's included.
export function middayOfKey(key: string): Date {
  return new Date(utcMs(key) + dayMs / 2);
}

const monthYear = new Intl.DateTimeFormat('en-GB', { timeZone: 'UTC', month: 'long', year: 'numeric' });

// "July 2026": the month name and year as the en-GB locale writes them.
export function monthYearText(year: number, month: number): string {
  return monthYear.format(new Date(Date.UTC(year, month - 1, 1)));
}
