// Small text and date functions that every part of the employee console shares: durations, the
// greeting name, application badges and the local-calendar helpers of the console's calendars.
import { toDateKey } from '../../shared/time';

export function formatDuration(seconds: number): string {
  const s = Math.max(0, Math.floor(seconds));
  if (s < 60) return `${s}s`;
  if (s < 3600) return `${Math.floor(s / 60)}m ${s % 60}s`;
  return `${Math.floor(s / 3600)}h ${Math.floor((s % 3600) / 60)}m`;
}

const pad2 = (n: number) => String(n).padStart(2, '0');

export function formatHms(seconds: number): string {
  const s = Math.max(0, Math.floor(seconds));
  return `${pad2(Math.floor(s / 3600))}:${pad2(Math.floor((s % 3600) / 60))}:${pad2(s % 60)}`;
}

export function formatIdleDuration(seconds: number): string {
  const s = Math.max(0, Math.floor(seconds));
  if (s >= 60) return `${Math.floor(s / 60)}m ${s % 60}s`;
  return `${s}s`;
}

export function greetingName(fullName: string | null | undefined): string {
  const words = (fullName ?? '').trim().split(/\s+/).filter(Boolean);
  if (words.length === 0) return 'Employee';
  return words.slice(-2).join(' ');
}

export function appBadgeInitials(name: string): string {
  const words = name
    .replace(/[^A-Za-z\s]/g, '')
    .trim()
    .split(/\s+/)
    .filter(Boolean);
  if (words.length >= 2) return (words[0][0] + words[1][0]).toUpperCase();
  return name.slice(0, 2).toUpperCase();
}

export interface BadgeColors {
  text: string;
  background: string;
}

const badgePalette: BadgeColors[] = [
  { text: '#7C3AED', background: '#EDE9FE' },
  { text: '#0369A1', background: '#E0F2FE' },
  { text: '#059669', background: '#D1FAE5' },
  { text: '#DC2626', background: '#FEE2E2' },
  { text: '#D97706', background: '#FEF3C7' },
  { text: '#7A007E', background: '#F5E6F5' },
  { text: '#0891B2', background: '#CFFAFE' },
  { text: '#65A30D', background: '#ECFCCB' },
];

// A stable colour per application name. The shift wraps to 32 bits but the sum does not, so the
// same name always lands on the same colour whatever its length.
export function appBadgeColors(name: string): BadgeColors {
  let h = 0;
  for (let i = 0; i < name.length; i += 1) {
    h = name.charCodeAt(i) + ((h << 5) - h);
  }
  return badgePalette[Math.abs(h) % 8];
}

export function randomEntryId(): string {
  if (typeof crypto !== 'undefined' && typeof crypto.randomUUID === 'function') {
    return crypto.randomUUID();
  }
  return `${Date.now()}-${Math.random().toString(36).slice(2, 9)}`;
}

// A date key YYYY-MM-DD read as local midnight; none when a part is missing, zero or not a number.
export { parseDateKey } from '../../shared/leave-entitlement';

export function isToday(moment: Date): boolean {
  return toDateKey(moment) === toDateKey(new Date());
}

// Noon UTC falls on the same calendar day in the organisation's zone, so this key is the day's.
export function calendarDayKey(year: number, monthIndex: number, day: number): string {
  return toDateKey(new Date(Date.UTC(year, monthIndex, day, 12)));
}

export function daysInMonth(year: number, monthIndex: number): number {
  return new Date(year, monthIndex + 1, 0).getDate();
}

// Weekday of the first of the month, Sunday = 0.
export function firstWeekdayOfMonth(year: number, monthIndex: number): number {
  return new Date(year, monthIndex, 1).getDay();
}

export const longMonthNames = [
  'January',
  'February',
  'March',
  'April',
  'May',
  'June',
  'July',
  'August',
  'September',
  'October',
  'November',
  'December',
];
export const shortMonthNames = longMonthNames.map((name) => name.slice(0, 3));
export const weekdayNamesMondayFirst = ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun'];
export const weekdayNamesSundayFirst = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];

// The avatar's letter: the first character of the full name as it is written, "U" without one.
export function avatarInitial(fullName: string | null | undefined): string {
  return (fullName ?? '').trim()[0] ?? 'U';
}
