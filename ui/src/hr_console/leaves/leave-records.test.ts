// @vitest-environment node
// Reading the backend's leave days under any of their field names, and grouping them into the
// ranges of the requests table.
import { describe, expect, it } from 'vitest';
import { groupLeaveRanges, normalizeLeaveList } from './leave-records';

const annual = (id: number | string, date: string, extra: Record<string, unknown> = {}) => ({ id, employee_id: 4, type: 'Annual', date, status: 'Pending', reason: 'Trip', ...extra });
const shape = (list: unknown) => groupLeaveRanges(normalizeLeaveList(list)).map((r) => [r.ids.join(','), r.startDate, r.endDate, r.dayCount]);

describe('leave records', () => {
  it('reads every field under its other names, with the defaults', () => {
    const [record] = normalizeLeaveList({
      data: [{ _id: 12, request_group_id: 'g1', emp_id: '4', name: 'Dilani', leave_type: 'Medical', leave_date: '2026-03-02', leave_hours: '2', medical_leave_duration: 'half_day', rejection_reason: null, created_at: 'x' }],
    });
    expect(record).toEqual({ id: '12', requestGroupId: 'g1', employeeId: 4, employeeName: 'Dilani', type: 'Medical', date: '2026-03-02', hours: 2, medicalLeaveDuration: 'half_day', status: 'Pending', reason: '', rejectionReason: '', createdAt: 'x' });
    expect(normalizeLeaveList({ results: [{ leaveId: 'a' }] })[0].id).toBe('a');
    expect(normalizeLeaveList({ requests: [{}] })[0].id).toBe('');
    expect(normalizeLeaveList({ detail: 'nope' })).toEqual([]);
  });

  it.each([
    ['ids 9, 10, 11 on consecutive days stay one range', [annual(11, '2026-03-04'), annual(9, '2026-03-02'), annual(10, '2026-03-03')], [['9,10,11', '2026-03-02', '2026-03-04', 3]]],
    ['two employees never share a range', [annual(1, '2026-03-02'), annual(2, '2026-03-03', { employee_id: 5 })], [['2', '2026-03-03', '2026-03-03', 1], ['1', '2026-03-02', '2026-03-02', 1]]],
    ['a different reason or status starts a range', [annual(1, '2026-03-02'), annual(2, '2026-03-03', { reason: 'Other' }), annual(3, '2026-03-04', { reason: 'Other', status: 'Approved' })], [
      ['3', '2026-03-04', '2026-03-04', 1],
      ['2', '2026-03-03', '2026-03-03', 1],
      ['1', '2026-03-02', '2026-03-02', 1],
    ]],
    ['a group joins only consecutive days', [
      { id: 'b', request_group_id: 'g', type: 'Casual', date: '2026-03-02' },
      { id: 'a', request_group_id: 'g', type: 'Casual', date: '2026-03-03' },
      { id: 'c', request_group_id: 'g', type: 'Casual', date: '2026-03-05' },
    ], [['c', '2026-03-05', '2026-03-05', 1], ['b,a', '2026-03-02', '2026-03-03', 2]]],
    ['a day of a group decided apart from the others has its own row', [
      { id: 1, request_group_id: 'g', type: 'Annual', date: '2026-03-02', status: 'Approved' },
      { id: 2, request_group_id: 'g', type: 'Annual', date: '2026-03-03', status: 'Pending' },
      { id: 3, request_group_id: 'g', type: 'Annual', date: '2026-03-04', status: 'Approved' },
    ], [['3', '2026-03-04', '2026-03-04', 1], ['2', '2026-03-03', '2026-03-03', 1], ['1', '2026-03-02', '2026-03-02', 1]]],
    ['casual days on consecutive dates without a group stay apart', [{ id: 1, type: 'Casual', date: '2026-03-02' }, { id: 2, type: 'Casual', date: '2026-03-03' }], [['2', '2026-03-03', '2026-03-03', 1], ['1', '2026-03-02', '2026-03-02', 1]]],
    ['a range across the month end', [annual(30, '2026-02-28'), annual(31, '2026-03-01')], [['30,31', '2026-02-28', '2026-03-01', 2]]],
  ])('%s', (_name, list, expected) => {
    expect(shape(list)).toEqual(expected);
  });

  it('lists the newest request first, by creation time before the start', () => {
    const list = [annual(1, '2026-04-01', { created_at: '2026-03-01T10:00:00Z' }), annual(5, '2026-01-01', { created_at: '2026-03-02T10:00:00Z' }), annual(3, '2026-05-01', { created_at: '2026-03-01T10:00:00Z' })];
    expect(shape(list).map((r) => r[0])).toEqual(['5', '3', '1']);
  });
});
