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

// Amounts are added in the smallest unit any of them carries (0.1 and 0.25 in hundredths), as
// whole numbers, so that a sum has the decimals of its terms and none of the binary noise that
// adding the floating-point values leaves ("0.30000000000000004"). A term is read as its
// shortest decimal text, the digits a person typed or the backend sent.
function decimalParts(value: number): { digits: bigint; scale: number } {
  const match = /^(-?)(\d+)(?:\.(\d+))?(?:e([+-]\d+))?$/.exec(String(value));
  if (!match) return { digits: 0n, scale: 0 };
  const [, sign, whole, fraction = '', exponent = '0'] = match;
  const shift = Number(exponent) - fraction.length;
  const digits = BigInt(`${sign}${whole}${fraction}`);
  return shift >= 0 ? { digits: digits * 10n ** BigInt(shift), scale: 0 } : { digits, scale: -shift };
}

export function exactSum(terms: number[]): number {
  const parts = terms.map(decimalParts);
  const scale = Math.max(0, ...parts.map((part) => part.scale));
  const units = parts.reduce((sum, part) => sum + part.digits * 10n ** BigInt(scale - part.scale), 0n);
  const negative = units < 0n;
  const text = (negative ? -units : units).toString().padStart(scale + 1, '0');
  const point = text.length - scale;
  return Number(`${negative ? '-' : ''}${text.slice(0, point)}.${text.slice(point) || '0'}`);
}

export function payrollRow(employee: EmployeeRecord): PayrollRow {
  const salary = amount(employee.salary);
  const deduction = amount(employee.monthlyDeduction);
  return {
    employee,
    salary,
    missingSeconds: amount(employee.monthlyMissingSeconds),
    deduction,
    net: exactSum([salary, -deduction]),
    status: deduction === 0 ? 'Full Pay' : 'Deducted',
  };
}

export function payrollTotals(rows: PayrollRow[]): PayrollTotals {
  const salary = exactSum(rows.map((row) => row.salary));
  const deduction = exactSum(rows.map((row) => row.deduction));
  return { salary, deduction, net: exactSum([salary, -deduction]) };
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
