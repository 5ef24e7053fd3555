// Replies for an employee or date that is no longer selected are dropped: one employee's day
// never shows under another.
import { act, renderHook } from '@testing-library/react';
import { useState } from 'react';
import type { AttendanceDay } from '../../shared/attendance-records';
import type { HrConsoleTab } from '../kit/types';
import { afterEach, describe, expect, it } from 'vitest';
import { holdReplies } from '../../test-support/held-replies';
import { useAttendance } from './use-attendance-tab';

let replies: ReturnType<typeof holdReplies>;
afterEach(() => replies?.restore());

// The console holds the shown day; the hook reads and replaces it.
const render = (tab: HrConsoleTab) =>
  renderHook(() => {
    const [day, setDay] = useState<AttendanceDay | null>(null);
    return useAttendance('t0ken', tab, day, setDay);
  });

const dayOf = (id: number, name: string) => ({ date: '2026-03-09', employee_id: id, employee_name: name, status: 'Present', sessions: [] });

describe('attendance day', () => {
  it('shows the day of the employee chosen last, whatever order the replies come in', async () => {
    replies = holdReplies();
    const { result } = render('attendance');
    act(() => result.current.selectEmployee(3));
    act(() => result.current.selectEmployee(5));
    const [first, second] = replies.to('/attendance/day');
    expect([first.url.searchParams.get('employee_id'), second.url.searchParams.get('employee_id')]).toEqual(['3', '5']);
    await act(() => second.reply(200, dayOf(5, 'Kamala Silva')));
    await act(() => first.reply(200, dayOf(3, 'Nimal Perera')));
    expect(result.current.day?.employeeName).toBe('Kamala Silva');
    expect(result.current.loading).toBe(false);
  });

  it('drops a late reply and its failure once the date or the employee changed', async () => {
    replies = holdReplies();
    const { result } = render('attendance');
    act(() => result.current.selectEmployee(3));
    act(() => result.current.setDate('2026-03-08'));
    act(() => result.current.selectEmployee(0));
    const [forToday, forTheEighth] = replies.to('/attendance/day');
    expect(forTheEighth.url.searchParams.get('date_value')).toBe('2026-03-08');
    await act(() => forToday.reply(200, dayOf(3, 'Nimal Perera')));
    await act(() => forTheEighth.reply(500, { detail: 'Database unavailable' }));
    expect([result.current.day, result.current.error, result.current.loading]).toEqual([null, null, false]);
    expect(replies.to('/attendance/day')).toHaveLength(2);
  });

  it('loads nothing while another tab is shown', () => {
    replies = holdReplies();
    const { result } = render('overview');
    act(() => result.current.selectEmployee(3));
    expect(replies.held).toHaveLength(0);
  });
});
