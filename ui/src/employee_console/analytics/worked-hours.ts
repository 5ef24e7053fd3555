// The worked-hours chart's points: the backend's rows laid on the full week, month or year, so
// every day or month has its bar.
import { toDateKey } from '../../shared/time';
import { daysInMonth, shortMonthNames, weekdayNamesMondayFirst } from '../kit/console-format';

export type ChartPeriod = 'day' | 'week' | 'month' | 'year';

export interface WorkedHoursPoint {
  name: string;
  hours: number;
}

export function fillWorkedHours(period: ChartPeriod, rows: unknown[], now = new Date()): WorkedHoursPoint[] {
  const points = rows.filter((row): row is Record<string, unknown> => !!row && typeof row === 'object');
  if (period !== 'week' && period !== 'month' && period !== 'year') {
    return points as unknown as WorkedHoursPoint[];
  }
  const hoursByName = new Map<string, number>();
  for (const row of points) {
    const hours = Number(row.hours);
    hoursByName.set(String(row.name), Number.isFinite(hours) && row.hours !== null ? hours : 0);
  }
  let names: string[];
  if (period === 'week') {
    names = weekdayNamesMondayFirst;
  } else if (period === 'year') {
    names = shortMonthNames;
  } else {
    const [year, month] = toDateKey(now).split('-').map(Number);
    names = Array.from({ length: daysInMonth(year, month - 1) }, (_, i) => String(i + 1));
  }
  return names.map((name) => ({ name, hours: hoursByName.get(name) ?? 0 }));
}

// The plain sum, without the binary fractions' residue that adding decimals leaves
// (0.1 + 0.2 is 0.30000000000000004): twelve significant digits keep every figure a day's hours
// can carry.
export const totalHours = (points: WorkedHoursPoint[]) =>
  Number(points.reduce((sum, point) => sum + (Number(point.hours) || 0), 0).toPrecision(12));
