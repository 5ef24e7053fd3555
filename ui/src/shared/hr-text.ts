// Text helpers of the HR console (also read by the biometric module): durations, names, roles,
// employment states, dates, backend error replies and image addresses, and the month grid of
// the date pickers. Pure functions; an absent input counts as empty text.
import { apiBaseUrl } from './config';
import { requiredTimeZone } from './time';

type Text = string | null | undefined;

export const employmentStatuses = [
  { value: 'active', label: 'Active' },
  { value: 'notice_period', label: 'Serving Notice Period' },
  { value: 'left_company', label: 'Separated' },
  { value: 'terminated', label: 'Terminated' },
] as const;

export type EmploymentStatus = (typeof employmentStatuses)[number]['value'];

export function employmentStatusLabel(status: Text): string {
  return employmentStatuses.find((entry) => entry.value === status)?.label ?? 'Active';
}

export interface EmploymentDates {
  employment_status?: Text;
  notice_period_start_date?: Text;
  notice_period_end_date?: Text;
  separation_date?: Text;
  termination_date?: Text;
}

// The dates that belong to the employee's employment status, or empty.
export function employmentStatusDateText(record: EmploymentDates | null | undefined): string {
  if (!record) return '';
  switch (record.employment_status) {
    case 'notice_period':
      return record.notice_period_start_date && record.notice_period_end_date
        ? `${record.notice_period_start_date} – ${record.notice_period_end_date}`
        : '';
    case 'left_company':
      return record.separation_date ?? '';
    case 'terminated':
      return record.termination_date ?? '';
    default:
      return '';
  }
}

// "hr_manager" reads "Hr Manager"; an empty designation reads "Employee".
export function roleLabel(role: Text): string {
  const words = (role ?? '')
    .replace(/[_-]+/g, ' ')
    .replace(/\s+/g, ' ')
    .trim();
  if (!words) return 'Employee';
  return words
    .split(' ')
    .map((word) => word.charAt(0).toUpperCase() + word.slice(1).toLowerCase())
    .join(' ');
}

function jsonText(value: unknown): string {
  try {
    return JSON.stringify(value) ?? String(value);
  } catch {
    return String(value);
  }
}

function errorItemText(item: unknown): string {
  if (typeof item === 'string') return item;
  const record = item !== null && typeof item === 'object' ? (item as Record<string, unknown>) : {};
  const message = 'msg' in record && record.msg !== undefined ? String(record.msg) : jsonText(item);
  return Array.isArray(record.loc) ? `${record.loc.join('.')}: ${message}` : message;
}

// The text of a backend error reply: its `detail`, else its `message`, in any of the shapes a
// backend sends them (a text, a list of validation items, an object); the fallback without one.
export function apiErrorText(reply: unknown, fallback: string): string {
  const record = reply !== null && typeof reply === 'object' && !Array.isArray(reply) ? (reply as Record<string, unknown>) : {};
  const value = record.detail ?? record.message;
  if (value === undefined || value === null) return fallback;
  if (typeof value === 'string') return value;
  if (Array.isArray(value)) return value.map(errorItemText).join('; ');
  if (typeof value === 'object') {
    const inner = value as Record<string, unknown>;
    if (inner.message !== undefined && inner.message !== null) return String(inner.message);
    if (inner.msg !== undefined && inner.msg !== null) return String(inner.msg);
    return jsonText(value);
  }
  return String(value);
}

// Whole hours and two-digit minutes: 3725 seconds read "1h 02m"; negatives and non-numbers 0.
export function formatHoursMinutes(seconds: unknown): string {
  const value = typeof seconds === 'number' && Number.isFinite(seconds) ? Math.max(0, seconds) : 0;
  const hours = Math.floor(value / 3600);
  const minutes = Math.floor((value % 3600) / 60);
  return `${hours}h ${String(minutes).padStart(2, '0')}m`;
}

const dateOnlyPattern = /^(\d{4})-(\d{2})-(\d{2})$/;
const shortDateOf = (timeZone: string) =>
  new Intl.DateTimeFormat('en-GB', { timeZone, day: '2-digit', month: 'short', year: 'numeric' });
const calendarShortDate = shortDateOf('UTC');
const zonedShortDate = shortDateOf(requiredTimeZone);

// The calendar date a YYYY-MM-DD text names, as a UTC midnight (so that formatting it in UTC
// gives that same day wherever the machine is); null when it is not a real date.
export function calendarDateOf(text: Text): Date | null {
  const match = dateOnlyPattern.exec(text ?? '');
  if (!match) return null;
  const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])];
  const date = new Date(Date.UTC(year, month - 1, day));
  return date.getUTCFullYear() === year && date.getUTCMonth() === month - 1 && date.getUTCDate() === day ? date : null;
}

// "05 Mar 2026". A date-only text is that calendar day; a date-time is read in the organisation's
// zone; a text that is no date is shown as it is.
export function formatShortDate(text: Text): string {
  if (!text) return 'Not available';
  if (dateOnlyPattern.test(text)) {
    const date = calendarDateOf(text);
    return date ? calendarShortDate.format(date) : text;
  }
  const time = Date.parse(text);
  return Number.isNaN(time) ? text : zonedShortDate.format(new Date(time));
}

function nameWords(name: Text): string[] {
  return (name ?? '').split(/\s+/).filter(Boolean);
}

// The last two words of the name in capitals ("Unnamed Employee" without any).
export function shortDisplayName(name: Text): string {
  const words = nameWords(name);
  if (words.length === 0) return 'Unnamed Employee';
  return words.slice(-2).join(' ').toUpperCase();
}

// The first letters of the name's first two words, in capitals; repeated blanks make no word.
export function personInitials(name: Text): string {
  return nameWords(name)
    .slice(0, 2)
    .map((word) => Array.from(word)[0] ?? '')
    .join('')
    .toUpperCase();
}

function originOf(url: string): string | null {
  try {
    return new URL(url).origin;
  } catch {
    return null;
  }
}

// An absolute address an image may come from: https anywhere, plain http only on the backend.
function absoluteImageUrl(url: string, base: string): string | null | undefined {
  if (url.startsWith('https://')) return url;
  if (url.startsWith('http://')) return originOf(url) !== null && originOf(url) === originOf(base) ? url : null;
  return undefined;
}

// A profile picture's address: absolute as it is, a path on the backend otherwise.
export function profileImageUrl(value: Text, base: string = apiBaseUrl): string | null {
  const url = (value ?? '').trim();
  if (!url) return null;
  const absolute = absoluteImageUrl(url, base);
  if (absolute !== undefined) return absolute;
  return base + (url.startsWith('/') ? url : `/${url}`);
}

// A screenshot's address: absolute, or the backend's own /static/ path; nothing else.
export function screenshotImageUrl(value: Text, base: string = apiBaseUrl): string | null {
  const url = (value ?? '').trim();
  if (!url) return null;
  const absolute = absoluteImageUrl(url, base);
  if (absolute !== undefined) return absolute;
  return url.startsWith('/static/') ? base + url : null;
}

export const chartColors = ['#7A007E', '#F39200', '#0369A1', '#059669', '#DC2626', '#D97706', '#0891B2', '#65A30D'] as const;

// The employee's colour; ids of 0 and below wrap round like the others.
export function chartColorFor(id: unknown): string {
  const value = typeof id === 'number' && Number.isFinite(id) ? Math.trunc(id) : 0;
  const n = chartColors.length;
  return chartColors[(((value - 1) % n) + n) % n];
}

// The text colour for initials drawn on one of those colours: white or near-black, whichever
// stands out more (WCAG relative luminance), so that the orange and the greens carry dark text.
export function initialsColorOn(background: string): string {
  const channel = (hex: string) => {
    const value = parseInt(hex, 16) / 255;
    return value <= 0.03928 ? value / 12.92 : ((value + 0.055) / 1.055) ** 2.4;
  };
  const [r, g, b] = [1, 3, 5].map((at) => channel(background.slice(at, at + 2)));
  const luminance = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const onWhite = 1.05 / (luminance + 0.05);
  const onDark = (luminance + 0.05) / (0.0092 + 0.05); // #111827
  return onWhite >= onDark ? '#ffffff' : '#111827';
}

// The cells of the date's month, weeks starting on Sunday: empty cells up to the weekday of the
// 1st, then one local date per day; no trailing cells.
export function monthGrid(date: Date): Array<Date | null> {
  const year = date.getFullYear();
  const month = date.getMonth();
  const lead = new Date(year, month, 1).getDay();
  const days = new Date(year, month + 1, 0).getDate();
  const cells: Array<Date | null> = Array.from({ length: lead }, () => null);
  for (let day = 1; day <= days; day += 1) cells.push(new Date(year, month, day));
  return cells;
}
