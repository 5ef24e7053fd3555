// @vitest-environment node
// The HR console's leave counting: entitlement by joining quarter and first anniversary, the
// carry-over, casual days across years, short leave per month and medical half days.
import { describe, expect, it } from 'vitest';
import { annualEntitlementOn } from '../../shared/leave-entitlement';
import type { EmployeeRecord } from '../kit/types';
import { availabilityText, hrLeavePolicy, leaveBalanceRows, rangeFacts, recordsByEmployee } from './hr-entitlement';
import { groupLeaveRanges, normalizeLeaveList, type LeaveRequest } from './leave-records';

const policy = hrLeavePolicy({ annualLeaveTotal: 10, casualLeaveTotal: 7, medicalLeaveTotal: 7, shortLeaveTotal: 2 });
const employee = (joinedDate: string | null, extra: Partial<EmployeeRecord> = {}): EmployeeRecord => ({ id: 7, name: 'Kasun Herath', email: 'kasun@veraro.test', joinedDate, ...extra });
let next = 1;
const day = (type: string, date: string, status = 'Approved', extra: Record<string, unknown> = {}): LeaveRequest =>
  normalizeLeaveList([{ id: next++, employee_id: 7, type, date, status, ...extra }])[0];

// The "Available Leave" text of a pending one-day range of `type` on `date`, over `history`.
function cell(who: EmployeeRecord | undefined, history: LeaveRequest[], type: string, date: string, extra: Record<string, unknown> = {}) {
  const [range] = groupLeaveRanges([day(type, date, 'Pending', extra)]);
  const facts = rangeFacts(range, who, recordsByEmployee(history), policy);
  return [availabilityText(facts.availability), facts.exceeded];
}

describe('HR leave entitlement', () => {
  it.each([
    // joined, on, entitlement
    ['2024-02-15', '2025-02-14', 0],
    ['2024-02-15', '2025-02-15', 7], // first anniversary, joined in January-March
    ['2024-05-01', '2025-06-01', 5],
    ['2024-08-31', '2025-09-01', 3],
    ['2024-11-10', '2025-11-09', 0],
    ['2024-11-10', '2025-11-10', 2],
    ['2024-11-10', '2026-01-01', 10], // the year after: the policy's total
    ['2024-02-29', '2025-02-28', 0], // 29 February's anniversary is 1 March
    ['not a date', '2025-01-01', 10],
  ])('joined %s: %i annual days on %s', (joined, on, expected) => {
    const [y, m, d] = on.split('-').map(Number);
    expect(annualEntitlementOn(joined, new Date(y, m - 1, d), 10)).toBe(expected);
  });

  it.each([
    // what is asked, the employee, the approved history, the cell and the "Exceeded" badge
    ['annual with the full carry-over', employee('2024-11-10'), [], 'Annual', '2026-03-02', '12 / 12 days', false],
    ['annual carry-over less what was taken', employee('2024-11-10'), [day('Annual', '2025-12-01')], 'Annual', '2026-03-02', '11 / 11 days', false],
    ['pending and rejected days do not count', employee('2024-11-10'), [day('Annual', '2025-12-01', 'Pending'), day('Annual', '2026-01-05', 'Rejected')], 'Annual', '2026-03-02', '12 / 12 days', false],
    ['annual before the first anniversary', employee('2025-06-01'), [], 'Annual', '2026-03-02', '0 / 0 days', true],
    ['annual without an employee record', undefined, [day('Annual', '2025-04-01')], 'Annual', '2026-03-02', '19 / 19 days', false],
    ['casual days of an earlier year count', employee('2020-01-01'), [day('Casual', '2025-04-01'), day('Casual', '2026-01-10')], 'Casual', '2026-03-02', '5 / 7 days', false],
    ['casual over the record balance', employee('2020-01-01', { leaveBalance: { casual: 7, usedCasual: 7 } }), [], 'Casual', '2026-03-02', '7 / 7 days', true],
    ['short leave counts the month only', employee('2020-01-01'), [day('Short Leave', '2026-03-01'), day('Short Leave', '2026-02-27')], 'Short Leave', '2026-03-20', '1 / 2 requests', false],
    ['two medical half days are one day', employee('2020-01-01'), [day('Half Day', '2026-01-02'), day('Medical', '2026-01-03', 'Approved', { medical_leave_duration: 'half_day' })], 'Medical', '2026-03-02', '6 / 7 days', false],
    ['a half day fits in the last half', employee('2020-01-01'), [...Array.from({ length: 6 }, (_, i) => day('Medical', `2026-01-1${i}`)), day('Half Day', '2026-02-01')], 'Medical', '2026-03-02', '0.5 / 7 days', true],
    ['special leave has no availability', employee('2020-01-01'), [], 'Special Leave', '2026-03-02', '—', false],
  ])('%s', (_name, who, history, type, date, text, exceeded) => {
    expect(cell(who, history, type, date)).toEqual([text, exceeded]);
  });

  it('adds a range\'s own days to "Exceeded" only while the range is not yet approved', () => {
    // 5 a year plus 5 carried over: ten approved days fill the allowance; the last of them is
    // the approved range itself.
    const five = hrLeavePolicy({ annualLeaveTotal: 5 });
    const approved = Array.from({ length: 10 }, (_, i) => day('Annual', `2026-02-${String(2 * i + 1).padStart(2, '0')}`));
    const approvedRange = groupLeaveRanges([approved[9]])[0];
    const pendingRange = groupLeaveRanges([day('Annual', '2026-03-03', 'Pending')])[0];
    const counts = recordsByEmployee(approved);
    expect(rangeFacts(approvedRange, employee('2020-01-01'), counts, five).exceeded).toBe(false);
    expect(rangeFacts(pendingRange, employee('2020-01-01'), counts, five).exceeded).toBe(true);
  });

  it('writes each balance as what is left of its total', () => {
    const history = [day('Annual', '2026-01-05'), day('Casual', '2025-11-01'), day('Half Day', '2026-02-01'), day('Short Leave', '2026-03-04'), day('Short Leave', '2026-02-04')];
    const [row] = leaveBalanceRows([employee('2020-01-01', { role: 'QA Engineer' })], recordsByEmployee(history), policy, new Date(2026, 2, 15, 12));
    expect(row).toMatchObject({ role: 'QA Engineer', annual: '19 left / 20', casual: '6 left / 7', medical: '6.5 left / 7', short: '1 left / 2' });
  });

  it('keeps the policy defaults while the settings are missing, and 1.5 short-leave hours for 0', () => {
    expect(hrLeavePolicy({ shortLeaveHours: 0 })).toEqual({ annualLeaveTotal: 7, casualLeaveTotal: 7, medicalLeaveTotal: 7, shortLeaveTotal: 2, shortLeaveHours: 1.5 });
  });
});
