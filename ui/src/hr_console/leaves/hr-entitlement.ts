// The HR console's entitlement rules (they differ from the employee console's own checks): only
// approved days count; casual days count across every year; a medical half day counts 0.5; short
// leave counts requests per month. Also the per-range availability, the "Exceeded" badge and the
// balances table.
import { annualDaysWithCarryOver, parseDateKey } from '../../shared/leave-entitlement';
import { toDateKey } from '../../shared/time';
import type { CompanySettings } from '../kit/records';
import type { EmployeeRecord } from '../kit/types';
import type { LeaveRange, LeaveRequest } from './leave-records';

export interface HrLeavePolicy {
  annualLeaveTotal: number;
  casualLeaveTotal: number;
  medicalLeaveTotal: number;
  shortLeaveTotal: number;
  shortLeaveHours: number;
}

const policyDefaults: HrLeavePolicy = { annualLeaveTotal: 7, casualLeaveTotal: 7, medicalLeaveTotal: 7, shortLeaveTotal: 2, shortLeaveHours: 1.5 };

// The policy numbers of the company settings the console holds, each defaulted while missing.
export function hrLeavePolicy(settings: CompanySettings | null | undefined): HrLeavePolicy {
  const read = (key: keyof HrLeavePolicy) => {
    const value = Number(settings?.[key]);
    return settings?.[key] !== undefined && settings?.[key] !== null && settings?.[key] !== '' && Number.isFinite(value) ? value : policyDefaults[key];
  };
  return {
    annualLeaveTotal: read('annualLeaveTotal'),
    casualLeaveTotal: read('casualLeaveTotal'),
    medicalLeaveTotal: read('medicalLeaveTotal'),
    shortLeaveTotal: read('shortLeaveTotal'),
    shortLeaveHours: read('shortLeaveHours') || 1.5,
  };
}

export interface LeaveAvailability {
  available: number;
  total: number;
  unit: 'days' | 'requests';
}

// One employee's approved days, counted the HR way.
export class ApprovedLeave {
  private readonly days: LeaveRequest[];
  constructor(records: LeaveRequest[]) {
    this.days = records.filter((r) => r.status === 'Approved');
  }
  annualIn(year: number): number {
    return this.days.filter((r) => r.type === 'Annual' && r.date.startsWith(`${year}-`)).length;
  }
  casual(): number {
    return this.days.filter((r) => r.type === 'Casual').length;
  }
  medicalIn(year: number): number {
    return this.days
      .filter((r) => (r.type === 'Medical' || r.type === 'Half Day') && r.date.startsWith(`${year}-`))
      .reduce((sum, r) => sum + medicalWeight(r), 0);
  }
  shortIn(month: string): number {
    return this.days.filter((r) => r.type === 'Short Leave' && r.date.startsWith(month)).length;
  }
}

export const medicalWeight = (r: Pick<LeaveRequest, 'type' | 'medicalLeaveDuration'>) => (r.type === 'Half Day' || r.medicalLeaveDuration === 'half_day' ? 0.5 : 1);

// Annual days available in `on`'s year: the entitlement on that day plus last year's unused
// days. Without an employee record: the policy total plus its carry-over.
export function hrAnnualTotal(employee: EmployeeRecord | undefined, on: Date, approved: ApprovedLeave, policy: HrLeavePolicy): number {
  const year = on.getFullYear();
  const takenLastYear = approved.annualIn(year - 1);
  if (!employee) return policy.annualLeaveTotal + Math.max(0, policy.annualLeaveTotal - takenLastYear);
  return annualDaysWithCarryOver(employee.joinedDate, on, takenLastYear, policy.annualLeaveTotal);
}

// Each employee's day records, for the per-range and balance counts.
export function recordsByEmployee(list: LeaveRequest[]): Map<number, ApprovedLeave> {
  const groups = new Map<number, LeaveRequest[]>();
  for (const r of list) {
    const group = groups.get(r.employeeId);
    if (group) group.push(r);
    else groups.set(r.employeeId, [r]);
  }
  return new Map([...groups].map(([id, records]) => [id, new ApprovedLeave(records)]));
}

const none = new ApprovedLeave([]);

export interface RangeFacts {
  availability: LeaveAvailability | null;
  exceeded: boolean;
}

// The "Available Leave" cell and the "Exceeded" badge of one range.
export function rangeFacts(range: LeaveRange, employee: EmployeeRecord | undefined, byEmployee: Map<number, ApprovedLeave>, policy: HrLeavePolicy): RangeFacts {
  if (range.type === 'Special Leave') return { availability: null, exceeded: false };
  const approved = byEmployee.get(range.employeeId) ?? none;
  const start = parseDateKey(range.startDate);
  const year = start ? start.getFullYear() : new Date().getFullYear();
  // A range already approved is inside the approved counts; only a pending or rejected range adds its own days.
  const own = range.status === 'Approved' ? 0 : 1;
  if (range.type === 'Annual') {
    const total = hrAnnualTotal(employee, start ?? new Date(year, 0, 1), approved, policy);
    const used = approved.annualIn(year);
    return { availability: { available: total - used, total, unit: 'days' }, exceeded: !!employee && used + own * range.dayCount > total };
  }
  if (range.type === 'Casual') {
    const total = policy.casualLeaveTotal;
    const balance = employee?.leaveBalance;
    const exceeded = !!employee && (balance?.usedCasual ?? 0) + own > (balance?.casual || 7);
    return { availability: { available: total - approved.casual(), total, unit: 'days' }, exceeded };
  }
  if (range.type === 'Short Leave') {
    const total = policy.shortLeaveTotal;
    return { availability: { available: total - approved.shortIn(range.startDate.slice(0, 7)), total, unit: 'requests' }, exceeded: false };
  }
  const total = policy.medicalLeaveTotal;
  const used = approved.medicalIn(year);
  return { availability: { available: total - used, total, unit: 'days' }, exceeded: !!employee && used + own * medicalWeight(range) > total };
}

const figure = new Intl.NumberFormat(undefined, { maximumFractionDigits: 1 });
export const formatFigure = (n: number) => figure.format(n);

export function availabilityText(a: LeaveAvailability | null): string {
  if (!a) return '—';
  return `${formatFigure(Math.max(a.available, 0))} / ${formatFigure(a.total)} ${a.unit}`;
}

export interface LeaveBalanceRow {
  id: number;
  name: string;
  email: string;
  role: string;
  annual: string;
  casual: string;
  medical: string;
  short: string;
}

const left = (total: number, used: number) => `${formatFigure(Math.max(total - used, 0))} left / ${formatFigure(total)}`;

export function leaveBalanceRows(employees: EmployeeRecord[], byEmployee: Map<number, ApprovedLeave>, policy: HrLeavePolicy, now: Date = new Date()): LeaveBalanceRow[] {
  const year = now.getFullYear();
  const month = toDateKey(now).slice(0, 7);
  return employees.map((employee) => {
    const approved = byEmployee.get(employee.id) ?? none;
    return {
      id: employee.id,
      name: employee.name,
      email: employee.email,
      role: employee.role ?? '',
      annual: left(hrAnnualTotal(employee, now, approved, policy), approved.annualIn(year)),
      casual: left(policy.casualLeaveTotal, approved.casual()),
      medical: left(policy.medicalLeaveTotal, approved.medicalIn(year)),
      short: left(policy.shortLeaveTotal, approved.shortIn(month)),
    };
  });
}
