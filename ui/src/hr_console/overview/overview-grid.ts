// The Overview tab's grid of employee cards (period, search and tracking filter, pages of 8) and
// the rows of its productivity chart.
import type { TeamHoursPoint } from '../kit/records';
import type { EmployeeRecord } from '../kit/types';
import { employeeMatches } from '../kit/employee-search';

export type OverviewPeriod = 'day' | 'week' | 'month' | 'year';
export type TrackingFilter = 'all' | 'active' | 'inactive';

export const overviewPeriods: OverviewPeriod[] = ['day', 'week', 'month', 'year'];
export const overviewPageSize = 8;

const seconds = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

// Worked seconds of the period: the day, week and month figures of the record, or for the year
// the sum of the attendance history.
export function workedForPeriod(employee: EmployeeRecord, period: OverviewPeriod): number {
  if (period === 'day') return seconds(employee.workedToday);
  if (period === 'week') return seconds(employee.workedWeek);
  if (period === 'month') return seconds(employee.workedMonth);
  const history = Array.isArray(employee.attendanceHistory) ? employee.attendanceHistory : [];
  return history.reduce((total, row) => total + seconds(row?.workedSeconds), 0);
}

// The tracked employees that match the search and, unless the filter is `all`, whose live
// status equals it (so `idle` shows only under `all`).
export function overviewEmployees(tracked: EmployeeRecord[], search: string, filter: TrackingFilter): EmployeeRecord[] {
  return tracked.filter((e) => employeeMatches(e, search) && (filter === 'all' || e.status === filter));
}

export function pageCount(count: number, pageSize = overviewPageSize): number {
  return Math.max(1, Math.ceil(count / pageSize));
}

export function pageOf<T>(items: T[], page: number, pageSize = overviewPageSize): T[] {
  return items.slice((page - 1) * pageSize, page * pageSize);
}

// The title and message of an empty grid, or none when there are cards to show.
export function overviewEmptyState(
  trackedCount: number,
  shownCount: number,
  search: string,
  filter: TrackingFilter,
): { title: string; message: string; addAction: boolean } | null {
  if (trackedCount === 0) {
    return {
      title: 'No Employees Found',
      message: 'There are no employees in the system yet. Click the button above to add your first developer.',
      addAction: true,
    };
  }
  if (shownCount > 0) return null;
  const message = search.trim()
    ? 'No employees match this search.'
    : filter === 'active'
      ? 'No employees are currently tracking.'
      : 'No employees match this overview filter.';
  return { title: 'No Matching Employees', message, addAction: false };
}

export interface ProductivityBar {
  name: string;
  productivity: number;
  focus: number;
}

// The first 12 tracked employees, each under the first word of the name.
export function productivityBars(tracked: EmployeeRecord[]): ProductivityBar[] {
  return tracked.slice(0, 12).map((e) => ({
    name: (e.name ?? '').trim().split(/\s+/)[0] ?? '',
    productivity: seconds(e.productivityScore),
    focus: seconds(e.focusScore),
  }));
}

// The rows of a team-hours reply; a reply that is not a list holds none.
export function readTeamHours(reply: unknown): TeamHoursPoint[] {
  if (!Array.isArray(reply)) return [];
  return reply
    .filter((row): row is Record<string, unknown> => row !== null && typeof row === 'object')
    .map((row) => ({ day: String(row.day ?? ''), hours: Number(row.hours) || 0 }));
}

// The value axis of the hours chart reaches 2 above the highest value.
export const teamHoursAxisMax = (rows: TeamHoursPoint[]) => Math.max(0, ...rows.map((r) => r.hours)) + 2;
