// What the two tables show: the ranges with their search text, the filtered rows and a page.
import { shortDisplayName } from '../../shared/hr-text';
import type { EmployeeRecord } from '../kit/types';
import type { LeaveBalanceRow } from './hr-entitlement';
import { groupLeaveRanges, rangeText, type LeaveRange, type LeaveRequest } from './leave-records';

export const pageSize = 10;

export interface IndexedRange {
  range: LeaveRange;
  employee: EmployeeRecord | undefined;
  haystack: string;
}

export function employeesById(employees: EmployeeRecord[]): Map<number, EmployeeRecord> {
  return new Map(employees.map((e) => [e.id, e]));
}

// The grouped ranges, each with the lower-cased texts the requests search looks in.
export function indexRanges(list: LeaveRequest[], byId: Map<number, EmployeeRecord>): IndexedRange[] {
  return groupLeaveRanges(list).map((range) => {
    const employee = byId.get(range.employeeId);
    const name = employee?.name ?? '';
    const fields = [
      range.employeeName || name,
      shortDisplayName(range.employeeName || name),
      employee?.email ?? '',
      employee?.role ?? '',
      range.type,
      range.status,
      range.reason,
      range.date,
      rangeText(range, ' - '),
      String(range.employeeId),
    ];
    return { range, employee, haystack: fields.join('\n').toLowerCase() };
  });
}

export function filterIndexed<T extends { haystack: string }>(rows: T[], search: string): T[] {
  const needle = search.trim().toLowerCase();
  return needle ? rows.filter((row) => row.haystack.includes(needle)) : rows;
}

export function indexBalances(rows: LeaveBalanceRow[]): Array<{ row: LeaveBalanceRow; haystack: string }> {
  return rows.map((row) => ({ row, haystack: [row.name, shortDisplayName(row.name), row.email, row.role, String(row.id)].join('\n').toLowerCase() }));
}

export function pageOf<T>(rows: T[], page: number): { shown: T[]; page: number; total: number } {
  const total = Math.max(1, Math.ceil(rows.length / pageSize));
  const current = Math.min(Math.max(1, page), total);
  return { shown: rows.slice((current - 1) * pageSize, current * pageSize), page: current, total };
}
