// The employee's leave rules: annual entitlement after the first year of service with its
// carry-over, the checks a request passes before it is sent, the request body, and the grouping
// of the backend's one-request-per-day records into ranges.
import { addDaysToDateKey, toDateKey } from '../../shared/time';
import { parseDateKey } from '../kit/console-format';
import { annualDaysWithCarryOver, annualEntitlementForYear, annualEntitlementOn } from '../../shared/leave-entitlement';

export { annualEntitlementForYear, annualEntitlementOn };

export interface LeaveRequest {
  id: number | string;
  request_group_id?: string | null;
  type: string;
  date: string;
  hours?: number | null;
  medical_leave_duration?: string | null;
  special_leave_type?: string | null;
  special_leave_other?: string | null;
  status?: string | null;
  reason?: string | null;
  rejection_reason?: string | null;
  created_at?: string | null;
}

export interface LeavePolicy {
  annualTotal: number;
  casualTotal: number;
  shortLeaveTotal: number;
  shortLeaveHours: number;
  medicalLeaveTotal: number;
  description: string;
}

export const fallbackPolicy: LeavePolicy = {
  annualTotal: 7,
  casualTotal: 7,
  shortLeaveTotal: 2,
  shortLeaveHours: 1.5,
  medicalLeaveTotal: 7,
  description: 'Standard leave policy.',
};

// A loaded policy with each missing figure taken from the fallback.
export function readPolicy(reply: unknown): LeavePolicy {
  const value = (reply && typeof reply === 'object' ? reply : {}) as Record<string, unknown>;
  const num = (key: keyof LeavePolicy) => {
    const n = value[key];
    return typeof n === 'number' && Number.isFinite(n) ? n : (fallbackPolicy[key] as number);
  };
  return {
    annualTotal: num('annualTotal'),
    casualTotal: num('casualTotal'),
    shortLeaveTotal: num('shortLeaveTotal'),
    shortLeaveHours: num('shortLeaveHours'),
    medicalLeaveTotal: num('medicalLeaveTotal'),
    description: typeof value.description === 'string' ? value.description : fallbackPolicy.description,
  };
}

const inYear = (request: LeaveRequest, year: number | string) =>
  String(request.date ?? '').startsWith(String(year));

export function annualLeaveAvailable(
  joiningDate: string | null | undefined,
  dateKey: string,
  requests: LeaveRequest[],
  total = 7,
): number {
  const date = parseDateKey(dateKey);
  if (!date) return 0;
  const previousYear = date.getFullYear() - 1;
  const takenLastYear = requests.filter(
    (r) => r.type === 'Annual' && r.status === 'Approved' && inYear(r, previousYear),
  ).length;
  return annualDaysWithCarryOver(joiningDate, date, takenLastYear, total);
}

export function dateKeysBetween(start: string, end: string): string[] {
  const from = parseDateKey(start);
  const to = parseDateKey(end);
  if (!from || !to || to.getTime() < from.getTime()) return [];
  const keys: string[] = [];
  for (const day = from; day.getTime() <= to.getTime(); day.setDate(day.getDate() + 1)) {
    keys.push(toDateKey(day));
  }
  return keys;
}

export interface LeaveRange extends LeaveRequest {
  ids: Array<number | string>;
  startDate: string;
  endDate: string;
  dayCount: number;
}

const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));
const compareText = (a: unknown, b: unknown) => {
  const x = text(a);
  const y = text(b);
  return x < y ? -1 : x > y ? 1 : 0;
};

export function groupLeaveRanges(requests: LeaveRequest[]): LeaveRange[] {
  const sorted = [...requests].sort(
    (a, b) =>
      compareText(a.created_at, b.created_at) ||
      compareText(a.date, b.date) ||
      Number(a.id) - Number(b.id),
  );
  const ranges: LeaveRange[] = [];
  for (const request of sorted) {
    const last = ranges[ranges.length - 1];
    const sameGroup =
      last !== undefined &&
      text(last.request_group_id) !== '' &&
      text(last.request_group_id) === text(request.request_group_id);
    const sameAnnual =
      last !== undefined &&
      last.type === 'Annual' &&
      request.type === 'Annual' &&
      text(last.status) === text(request.status) &&
      text(last.reason) === text(request.reason) &&
      text(last.rejection_reason) === text(request.rejection_reason);
    if (last && request.date === addDaysToDateKey(last.endDate, 1) && (sameGroup || sameAnnual)) {
      last.ids.push(request.id);
      last.endDate = request.date;
      last.dayCount += 1;
      continue;
    }
    ranges.push({
      ...request,
      ids: [request.id],
      startDate: request.date,
      endDate: request.date,
      dayCount: 1,
    });
  }
  return ranges.sort(
    (a, b) =>
      compareText(b.created_at, a.created_at) ||
      compareText(b.startDate, a.startDate) ||
      Number(b.ids[0]) - Number(a.ids[0]),
  );
}
