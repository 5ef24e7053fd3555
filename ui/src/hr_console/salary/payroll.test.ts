// @vitest-environment node
import { describe, expect, it } from 'vitest';
import type { EmployeeRecord } from '../kit/types';
import { deductionText, moneyText, payrollCurrency, payrollRow, payrollTotals, payrollYears } from './payroll';

const employee = (fields: Partial<EmployeeRecord>): EmployeeRecord => ({ id: 1, name: 'A', email: 'a@veraro.test', ...fields });

describe('payroll', () => {
  it.each([
    ['no deduction is full pay', { salary: 120000, monthlyDeduction: 0 }, 120000, 0, 'Full Pay'],
    ['a deduction with decimals', { salary: 90000, monthlyDeduction: 1500.5 }, 88499.5, 1500.5, 'Deducted'],
    ['missing numbers count as 0', { salary: null, monthlyDeduction: undefined }, 0, 0, 'Full Pay'],
  ])('%s', (_name, fields, net, deduction, status) => {
    const row = payrollRow(employee(fields));
    expect(row.net).toBe(net);
    expect(row.deduction).toBe(deduction);
    expect(row.status).toBe(status);
  });

  it('adds up the shown rows', () => {
    const rows = [employee({ salary: 120000, monthlyDeduction: 0 }), employee({ id: 2, salary: 90000, monthlyDeduction: 1500.5 })].map(payrollRow);
    expect(payrollTotals(rows)).toEqual({ salary: 210000, deduction: 1500.5, net: 208499.5 });
    expect(payrollTotals([])).toEqual({ salary: 0, deduction: 0, net: 0 });
  });

  it.each([
    ['0.1 and 0.2', [0.1, 0.2], 0.3, 'LKR 0.3'],
    ['of the longest decimals of the inputs', [0.1, 0.7, 1.005], 1.805, 'LKR 1.805'],
    ['none at all', [], 0, 'LKR 0'],
  ])('sums the deductions %s exactly', (_name, deductions, total, text) => {
    const rows = deductions.map((monthlyDeduction, id) => payrollRow(employee({ id, salary: 100000, monthlyDeduction })));
    const totals = payrollTotals(rows);
    expect(totals.deduction).toBe(total);
    expect(moneyText('LKR', totals.deduction)).toBe(text);
  });

  it.each([
    [120000, 21234.46, 98765.54, 'LKR 98,765.54'],
    [1.15, 0.05, 1.1, 'LKR 1.1'],
    [0.3, 0.1, 0.2, 'LKR 0.2'],
  ])('subtracts %d − %d exactly', (salary, monthlyDeduction, net, text) => {
    const row = payrollRow(employee({ salary, monthlyDeduction }));
    expect(row.net).toBe(net);
    expect(moneyText('LKR', row.net)).toBe(text);
    expect(payrollTotals([row]).net).toBe(net);
  });

  it('writes amounts with the currency, thousands and their own decimals', () => {
    expect(moneyText('LKR', 120000)).toBe('LKR 120,000');
    expect(deductionText('USD', 1500.5)).toBe('\u2212 USD 1,500.5');
  });

  it.each([
    [{}, 'LKR'],
    [{ payrollCurrency: 'USD' }, 'USD'],
    [{ payrollCurrency: '' }, 'LKR'],
  ])('currency of %o is %s', (settings, currency) => {
    expect(payrollCurrency(settings)).toBe(currency);
  });

  it('offers the years from 2023 to the current one', () => {
    expect(payrollYears(new Date(2026, 11, 16))).toEqual([2023, 2024, 2025, 2026]);
    expect(payrollYears(new Date(2028, 0, 1)).at(-1)).toBe(2028);
  });
});
