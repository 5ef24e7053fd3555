// @vitest-environment node
// The leave balances count short leaves in the organisation's current month. On the first night
// of a month (00:00 to 05:30 in Colombo) the UTC date is still in the month before.
import { describe, expect, it } from 'vitest';
import type { EmployeeRecord } from '../kit/types';
import { hrLeavePolicy, leaveBalanceRows, recordsByEmployee } from './hr-entitlement';
import { normalizeLeaveList } from './leave-records';

const policy = hrLeavePolicy({ shortLeaveTotal: 2 });
const employee: EmployeeRecord = { id: 7, name: 'Kasun Herath', email: 'kasun@veraro.test', joinedDate: '2020-01-01' };
const colombo = (local: string) => new Date(`${local}+05:30`);

describe('the short-leave month of the leave balances', () => {
  it.each([
    // now on the Colombo clock, the days of approved short leaves, what the balance shows
    ['2026-04-01T02:00', ['2026-03-04', '2026-03-20'], '2 left / 2'],
    ['2026-04-01T02:00', ['2026-03-20', '2026-04-01'], '1 left / 2'],
    ['2026-04-01T05:29', ['2026-04-01'], '1 left / 2'],
    ['2026-03-31T23:59', ['2026-03-04', '2026-04-01'], '1 left / 2'],
    ['2027-01-01T00:30', ['2026-12-10', '2026-12-11'], '2 left / 2'],
    ['2027-01-01T00:30', ['2026-12-31', '2027-01-01'], '1 left / 2'],
  ])('at %s with short leaves on %j: %s', (now, days, text) => {
    const approved = normalizeLeaveList(days.map((date, i) => ({ id: i + 1, employee_id: 7, type: 'Short Leave', date, status: 'Approved' })));
    const [row] = leaveBalanceRows([employee], recordsByEmployee(approved), policy, colombo(now));
    expect(row.short).toBe(text);
  });
});
