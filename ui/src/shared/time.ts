// Dates and times as the UI shows them: always in the organisation's zone, whatever the
// system's zone, so every screen and every backend date key agree.

export const requiredTimeZone = 'Asia/Colombo';

const clockWithSeconds = new Intl.DateTimeFormat('en-US', {
  timeZone: requiredTimeZone,
  hour: 'numeric',
  minute: '2-digit',
  second: '2-digit',
  hour12: true,
});
const clockWithoutSeconds = new Intl.DateTimeFormat('en-US', {
  timeZone: requiredTimeZone,
  hour: 'numeric',
  minute: '2-digit',
  hour12: true,
});
const dateKeyFormat = new Intl.DateTimeFormat('en-CA', {
  timeZone: requiredTimeZone,
  year: 'numeric',
  month: '2-digit',
  day: '2-digit',
});
const longDateFormat = new Intl.DateTimeFormat('en-GB', {
  timeZone: requiredTimeZone,
  weekday: 'long',
  day: 'numeric',
  month: 'long',
  year: 'numeric',
});

export interface ClockTimeOptions {
  includeSeconds?: boolean;
}

// 12-hour clock time, for example 2:35:07 PM.
export function formatClockTime(date: Date, { includeSeconds = true }: ClockTimeOptions = {}): string {
  return (includeSeconds ? clockWithSeconds : clockWithoutSeconds).format(date);
}

// The calendar date in the zone as YYYY-MM-DD: the form of every backend query and date input.
export function toDateKey(date: Date): string {
  const parts = dateKeyFormat.formatToParts(date);
  const part = (type: Intl.DateTimeFormatPartTypes) => parts.find((p) => p.type === type)?.value ?? '';
  return `${part('year').padStart(4, '0')}-${part('month')}-${part('day')}`;
}

// The date in the default locale's short form (the header clocks), as toLocaleDateString gives
// it. The formatter is made once: making one costs far more than using it, and the header clocks
// use it every second.
let localeDateFormat: Intl.DateTimeFormat | null = null;
export function formatLocaleDate(date: Date): string {
  if (Number.isNaN(date.getTime())) return 'Invalid Date';
  localeDateFormat ??= new Intl.DateTimeFormat(undefined, { timeZone: requiredTimeZone });
  return localeDateFormat.format(date);
}

// The headers' clock: the short date, a bullet and the clock time with seconds.
export function formatHeaderClock(date: Date): string {
  return `${formatLocaleDate(date)} • ${formatClockTime(date, { includeSeconds: true })}`;
}

// Weekday, day, month name and year (headings and report dates).
export function formatLongDate(date: Date): string {
  return longDateFormat.format(date);
}

// The key of the day `days` calendar days after `key`. The key is read as local midnight and
// moved on the local clock; while the system runs in the required zone (the time-zone gate
// enforces it) that is the same calendar as the zone's.
export function addDaysToDateKey(key: string, days: number): string {
  const [year, month, day] = key.split('-').map((part) => Number(part));
  if (!year || !month || !day) return key;
  const date = new Date(year, month - 1, day);
  date.setDate(date.getDate() + days);
  return toDateKey(date);
}

// "Just now", "5m ago", "3h ago" or, a day and more back, the local short date.
export function formatRelativeTime(iso: string | null | undefined, now: Date = new Date()): string {
  if (!iso) return 'Just now';
  const then = new Date(iso);
  const seconds = (now.getTime() - then.getTime()) / 1000;
  // An unreadable time cannot be placed; it reads like one that was just made.
  if (Number.isNaN(seconds) || seconds < 60) return 'Just now';
  if (seconds < 3600) return `${Math.floor(seconds / 60)}m ago`;
  if (seconds < 86400) return `${Math.floor(seconds / 3600)}h ago`;
  return then.toLocaleDateString();
}
