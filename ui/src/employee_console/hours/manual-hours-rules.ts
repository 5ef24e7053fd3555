// The manual-hours form's rules: 12-hour display of HH:MM times, the picker's parts, the hours
// between two times (a request may run past midnight) and the checks made before a request.

export type Period = 'AM' | 'PM';

export interface Time12h {
  hour: number; // 1 to 12
  minute: number;
  period: Period;
}

const pad2 = (n: number) => String(n).padStart(2, '0');

function readTime(value: string): { hour: number; minute: number } | null {
  const [h, m] = value.split(':');
  if (h === undefined || m === undefined || h.trim() === '' || m.trim() === '') return null;
  const hour = Number(h);
  const minute = Number(m);
  if (!Number.isFinite(hour) || !Number.isFinite(minute)) return null;
  return { hour, minute };
}

export function formatTime12h(value: string): string {
  const time = readTime(value);
  if (!time) return value;
  const period = time.hour >= 12 ? 'PM' : 'AM';
  const hour12 = ((time.hour + 11) % 12) + 1;
  return `${pad2(hour12)}:${pad2(time.minute)} ${period}`;
}

export function parseTime12h(value: string): Time12h {
  const time = readTime(value);
  if (!time) return { hour: 9, minute: 0, period: 'AM' };
  return {
    hour: ((time.hour + 11) % 12) + 1,
    minute: time.minute,
    period: time.hour >= 12 ? 'PM' : 'AM',
  };
}

export function toTime24h(hour: number, minute: number, period: Period): string {
  const h = (hour % 12) + (period === 'PM' ? 12 : 0);
  return `${pad2(h)}:${pad2(minute)}`;
}

export const pickerHours = Array.from({ length: 12 }, (_, i) => i + 1);
export const pickerMinutes = [0, 15, 30, 45];
export const pickerPeriods: Period[] = ['AM', 'PM'];

// Hours from start to end, two decimals; an end before the start runs past midnight.
export function manualHoursBetween(start: string, end: string): number {
  const a = readTime(start);
  const b = readTime(end);
  if (!a || !b) return 0;
  let minutes = b.hour * 60 + b.minute - (a.hour * 60 + a.minute);
  if (minutes < 0) minutes += 1440;
  return Math.round((minutes / 60) * 100) / 100;
}

export function hoursLabel(hours: number): string {
  return `${hours.toFixed(2)} hr${hours === 1 ? '' : 's'}`;
}

export interface ManualHoursForm {
  date: string;
  startTime: string;
  endTime: string;
  reason: string;
}

export interface ManualHoursBody {
  date: string;
  start_time: string;
  end_time: string;
  hours: number;
  reason: string;
}

// The checks in the order the form makes them: the first failure is the message shown.
export function checkManualHoursForm(
  form: ManualHoursForm,
  todayKey: string,
): { error: string } | { body: ManualHoursBody } {
  if (!form.startTime || !form.endTime) return { error: 'Please provide both start and end time.' };
  const hours = manualHoursBetween(form.startTime, form.endTime);
  if (hours <= 0) return { error: 'End time must be after start time.' };
  if (!form.date || !form.reason.trim()) return { error: 'Please provide a date and reason.' };
  if (form.date >= todayKey) return { error: 'Manual hours can only be requested for past dates.' };
  return {
    body: {
      date: form.date,
      start_time: form.startTime,
      end_time: form.endTime,
      hours,
      reason: form.reason.trim(),
    },
  };
}
