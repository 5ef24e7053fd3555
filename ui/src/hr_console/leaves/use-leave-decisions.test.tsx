// Decisions on a whole range: all days change at once, and a failure of any of them puts every
// day back, keeps the error and reloads the list.
import { act, renderHook } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { holdReplies } from '../../test-support/held-replies';
import type { HrConsoleContext } from '../kit/console-context';
import type { LeaveRequest } from '../kit/records';
import { normalizeLeaveList } from './leave-records';
import { useLeaveDecisions } from './use-leave-decisions';

let replies: ReturnType<typeof holdReplies>;
afterEach(() => replies?.restore());

const days = normalizeLeaveList([9, 10, 11].map((id, i) => ({ id, employee_id: 4, type: 'Annual', date: `2026-03-0${i + 2}`, status: 'Pending' })));

function render() {
  const reload = { leaveRequests: vi.fn(() => Promise.resolve([])), employees: vi.fn(() => Promise.resolve([])) };
  const hook = renderHook(() => {
    const [leaveRequests, setLeaveRequests] = useState<LeaveRequest[]>(days);
    const ctx = { token: 't0ken', lists: { leaveRequests }, set: { setLeaveRequests }, reload } as unknown as HrConsoleContext;
    return { decisions: useLeaveDecisions(ctx), list: leaveRequests };
  });
  return { ...hook, reload };
}
const statuses = (list: LeaveRequest[]) => list.map((r) => r.status);

describe('leave decisions', () => {
  it('approves every day at once and reloads requests and employees', async () => {
    replies = holdReplies();
    const { result, reload } = render();
    let done: Promise<boolean> = Promise.resolve(false);
    act(() => {
      done = result.current.decisions.decideLeave(['9', '10', '11'], 'Approved');
    });
    expect(statuses(result.current.list)).toEqual(['Approved', 'Approved', 'Approved']);
    expect(result.current.decisions.decidingId).toBe('9');
    const patches = replies.held.filter((r) => r.method === 'PATCH');
    expect(patches.map((r) => r.url.pathname)).toEqual(['/leave/requests/9', '/leave/requests/10', '/leave/requests/11']);
    expect(patches[0].body).toEqual({ status: 'Approved', rejection_reason: '' });
    for (const patch of patches) await act(() => patch.reply(200, {}));
    expect(await done).toBe(true);
    expect([reload.leaveRequests.mock.calls.length, reload.employees.mock.calls.length]).toEqual([1, 1]);
    expect(result.current.decisions.decidingId).toBeNull();
  });

  it('restores all three days when one update fails, keeps the error and reloads the list', async () => {
    replies = holdReplies();
    const { result, reload } = render();
    let done: Promise<boolean> = Promise.resolve(true);
    act(() => {
      done = result.current.decisions.decideLeave(['9', '10', '11'], 'Rejected', 'Busy week');
    });
    const [first, second, third] = replies.held;
    expect(first.body).toEqual({ status: 'Rejected', rejection_reason: 'Busy week' });
    await act(() => first.reply(200, {}));
    await act(() => third.reply(409, {}));
    await act(() => second.reply(500, { detail: 'Leave store offline' }));
    expect(await done).toBe(false);
    expect(statuses(result.current.list)).toEqual(['Pending', 'Pending', 'Pending']);
    // The first failure in the order of the ids gives the message.
    expect(result.current.decisions.decisionError).toBe('Leave store offline');
    expect(reload.leaveRequests).toHaveBeenCalledTimes(1);
    expect(reload.employees).not.toHaveBeenCalled();
    expect(result.current.decisions.decidingId).toBeNull();
  });

  it('names the HTTP status without a detail, and refuses a range with a missing id', async () => {
    replies = holdReplies();
    const { result } = render();
    let done: Promise<boolean> = Promise.resolve(true);
    act(() => {
      done = result.current.decisions.decideLeave(['9'], 'Approved');
    });
    await act(() => replies.held[0].reply(503, {}));
    await done;
    expect(result.current.decisions.decisionError).toBe('Failed to update leave request (HTTP 503)');
    await act(async () => {
      expect(await result.current.decisions.decideLeave(['9', ''], 'Approved')).toBe(false);
    });
    expect(result.current.decisions.decisionError).toBe('This leave request is missing an id and cannot be updated.');
    expect(replies.held).toHaveLength(1);
  });

  it('refuses a blank rejection reason without sending anything', async () => {
    replies = holdReplies();
    const { result } = render();
    const range = { ...days[0], ids: ['9'], startDate: days[0].date, endDate: days[0].date, dayCount: 1 };
    act(() => result.current.decisions.openReject(range));
    act(() => result.current.decisions.setRejectText('   '));
    await act(() => result.current.decisions.rejectLeaveRange());
    expect(result.current.decisions.rejectError).toBe('Please enter a rejection reason.');
    expect(replies.held).toHaveLength(0);
  });
});
