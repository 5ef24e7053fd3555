// Texts of the biometric module: error replies, punch-state and name forms, and the date and
// time formatters (all in the machine's local zone, which the shell holds at Asia/Colombo).

type Body = unknown;

function field(body: Body, name: string): unknown {
  return body !== null && typeof body === 'object' && !Array.isArray(body)
    ? (body as Record<string, unknown>)[name]
    : undefined;
}

// The reply's `detail` when it is a text, else its `message` when it is a text, else `fallback`.
// A `detail` list is not flattened: it gives the fallback.
export function replyDetailText(body: Body, fallback: string): string {
  const detail = field(body, 'detail');
  if (typeof detail === 'string') return detail;
  const message = field(body, 'message');
  if (typeof message === 'string') return message;
  return fallback;
}

// The failure text of a backend status other than 2xx.
export function httpErrorText(status: number, body: Body, method: string, url: string): string {
  const request = `${method.toUpperCase()} ${url}`;
  if (status === 404) return `Backend endpoint is not deployed (HTTP 404): ${request}`;
  if (status === 401) return `Authentication failed or expired (HTTP 401): ${request}`;
  if (status === 403) return `HR permission was rejected (HTTP 403): ${request}`;
  return `${replyDetailText(body, 'Request failed.')} (HTTP ${status}: ${request})`;
}

export const punchStateLabels: Readonly<Record<string, string>> = {
  '0': 'Check-in',
  '1': 'Check-out',
  '2': 'Break Out',
  '3': 'Break In',
  '4': 'OT In',
  '5': 'OT Out',
  '255': 'Unspecified',
};

export function punchStateLabel(value: string | number | null | undefined): string {
  if (value === null || value === undefined || value === '') return '—';
  const text = String(value);
  return Object.hasOwn(punchStateLabels, text) ? punchStateLabels[text] : text;
}

// The last two words of a name in capitals; a name of blanks only gives the empty text.
export function biometricShortName(name: string | null | undefined): string {
  const words = String(name ?? '')
    .split(/\s+/)
    .filter(Boolean);
  return words.slice(-2).join(' ').toUpperCase();
}

const pad2 = (n: number) => String(n).padStart(2, '0');

// Today's date on the machine's clock as YYYY-MM-DD.
export function localDateKey(now: Date = new Date()): string {
  return `${String(now.getFullYear()).padStart(4, '0')}-${pad2(now.getMonth() + 1)}-${pad2(now.getDate())}`;
}

function readable(value: string | null | undefined): Date | null {
  if (value === null || value === undefined || value === '') return null;
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? null : date;
}

const dateTimeFormat = new Intl.DateTimeFormat('en-LK', { dateStyle: 'medium', timeStyle: 'short' });
const timeFormat = new Intl.DateTimeFormat('en-LK', { hour: '2-digit', minute: '2-digit' });

export function formatBiometricDateTime(value: string | null | undefined): string {
  if (value === null || value === undefined || value === '') return '—';
  const date = readable(value);
  return date ? dateTimeFormat.format(date) : String(value);
}

export function formatBiometricTime(value: string | null | undefined): string {
  if (value === null || value === undefined || value === '') return '—';
  const date = readable(value);
  return date ? timeFormat.format(date) : String(value);
}

// HH:MM on the 24-hour clock for a time input; empty when there is no readable time.
export function timeInputValue(value: string | null | undefined): string {
  const date = readable(value);
  return date ? `${pad2(date.getHours())}:${pad2(date.getMinutes())}` : '';
}

// "{n} minute" for 1, "{n} minutes" otherwise.
export function minutesLabel(n: number): string {
  return n === 1 ? `${n} minute` : `${n} minutes`;
}

// Every word with its first letter in capitals ("auto sync" gives "Auto Sync").
export function capitalizeWords(text: string): string {
  return text.replace(/\b\p{L}/gu, (letter) => letter.toUpperCase());
}
