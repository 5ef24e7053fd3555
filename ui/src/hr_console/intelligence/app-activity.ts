// One employee's applications on one day (built by the backend from the activity segments the
// employee console recorded) and the rows of the app-activity list, and the rows of the
// worked-versus-missing trend.
import { formatHoursMinutes } from '../../shared/hr-text';
import { formatClockTime } from '../../shared/time';

export interface AppActivityItem {
  app_name: string;
  window_title: string;
  is_idle: boolean;
  duration_seconds: number;
  first_seen: string | null;
  last_seen: string | null;
}

export interface AppActivityDay {
  items: AppActivityItem[];
  total_seconds: number;
}

export type TrendPeriod = 'week' | 'month' | 'year';
export const trendPeriods: TrendPeriod[] = ['week', 'month', 'year'];

export interface AttendanceTrendPoint {
  name: string;
  worked: number;
  missing: number;
}

const isRecord = (value: unknown): value is Record<string, unknown> =>
  value !== null && typeof value === 'object' && !Array.isArray(value);
const num = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : Number(value) || 0);
const textOrNull = (value: unknown) => (value === null || value === undefined ? null : String(value));

export function readAppActivity(reply: unknown): AppActivityDay {
  const raw = isRecord(reply) ? reply : {};
  const items = (Array.isArray(raw.items) ? raw.items : []).filter(isRecord).map((item) => ({
    app_name: textOrNull(item.app_name) ?? '',
    window_title: textOrNull(item.window_title) ?? '',
    is_idle: item.is_idle === true,
    duration_seconds: num(item.duration_seconds),
    first_seen: textOrNull(item.first_seen),
    last_seen: textOrNull(item.last_seen),
  }));
  return { items, total_seconds: num(raw.total_seconds) };
}

export function readAttendanceTrend(reply: unknown): AttendanceTrendPoint[] {
  if (!Array.isArray(reply)) return [];
  return reply.filter(isRecord).map((row) => ({ name: String(row.name ?? ''), worked: num(row.worked), missing: num(row.missing) }));
}

export interface AppActivityRow {
  appName: string;
  idle: boolean;
  windowTitle: string;
  timeRange: string;
  duration: string;
  share: number;
  barPercent: number;
}

function moment(value: string | null): Date | null {
  if (!value) return null;
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? null : date;
}

export function appActivityRows(day: AppActivityDay): AppActivityRow[] {
  return day.items.map((item) => {
    const share = day.total_seconds > 0 ? Math.round((item.duration_seconds / day.total_seconds) * 100) : 0;
    const first = moment(item.first_seen);
    const last = moment(item.last_seen);
    return {
      appName: item.app_name,
      idle: item.is_idle,
      windowTitle: item.window_title || 'No window title',
      timeRange: first && last ? `${formatClockTime(first)} – ${formatClockTime(last)}` : 'Time unavailable',
      duration: formatHoursMinutes(item.duration_seconds),
      share,
      barPercent: Math.max(share, 1),
    };
  });
}
