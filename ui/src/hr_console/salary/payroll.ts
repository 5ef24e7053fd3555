// The month's payroll picture from the employee records: the backend works out the deductions;
// here they are only added up, subtracted and written.
import type { CompanySettings } from '../kit/records';
import type { EmployeeRecord } from '../kit/types';

export interface PayrollRow {
  employee: EmployeeRecord;
  salary: number;
  missingSeconds: number;
  deduction: number;
  net: number;
  status: 'Full Pay' | 'Deducted';
}

export interface PayrollTotals {
  salary: number;
  deduction: number;
  net: number;
}

const amount = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

export function payrollRow(employee: EmployeeRecord): PayrollRow {
  const salary = amount(employee.salary);
  const deduction = amount(employee.monthlyDeduction);
  return {
    employee,
    salary,
    missingSeconds: amount(employee.monthlyMissingSeconds),
    deduction,
    net: salary - deduction,
    status: deduction === 0 ? 'Full Pay' : 'Deducted',
  };
}

export function payrollTotals(rows: PayrollRow[]): PayrollTotals {
  const salary = rows.reduce((sum, row) => sum + row.salary, 0);
  const deduction = rows.reduce((sum, row) => sum + row.deduction, 0);
  return { salary, deduction, net: salary - deduction };
}

// The currency the console holds: "LKR" until the settings say otherwise.
export function payrollCurrency(settings: CompanySettings): string {
  const value = settings.payrollCurrency;
  return typeof value === 'string' && value.trim() ? value : 'LKR';
}

const number = new Intl.NumberFormat(undefined, { maximumFractionDigits: 20 });

// "LKR 120,000"; a deduction "− LKR 1,500.5" (U+2212).
export function moneyText(currency: string, value: number): string {
  return `${currency} ${number.format(value)}`;
}

export function deductionText(currency: string, value: number): string {
  return `\u2212 ${moneyText(currency, value)}`;
}

// The years offered: 2023 up to the current one.
export function payrollYears(now: Date): number[] {
  const years: number[] = [];
  for (let year = 2023; year <= Math.max(2023, now.getFullYear()); year += 1) years.push(year);
  return years;
}

export const monthNames = Array.from({ length: 12 }, (_, month) => new Intl.DateTimeFormat(undefined, { month: 'long' }).format(new Date(2026, month, 1)));
