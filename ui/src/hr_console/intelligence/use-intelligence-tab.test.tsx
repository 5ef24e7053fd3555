// Replies for an employee, day or period that is no longer selected are dropped: one
// employee's activity or trend never shows under another.
import { act, renderHook } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { holdReplies } from '../../test-support/held-replies';
import type { EmployeeRecord } from '../kit/types';
import { useIntelligence } from './use-intelligence-tab';

let replies: ReturnType<typeof holdReplies>;
afterEach(() => replies?.restore());

describe('workforce intelligence', () => {
  const employees: EmployeeRecord[] = [
    { id: 1, name: 'Ama Perera', email: 'ama@veraro.test' },
    { id: 2, name: 'Bimal Silva', email: 'bimal@veraro.test' },
  ];
  // The console holds the chosen employee; the hook reads and changes it.
  const render = () =>
    renderHook(() => {
      const [chosen, choose] = useState<EmployeeRecord | null>(null);
      return useIntelligence('t0ken', 'intelligence', employees, chosen, choose);
    });

  it('keeps the activity and trend of the employee selected last', async () => {
    replies = holdReplies();
    const { result } = render();
    act(() => result.current.selectEmployee(employees[0]));
    act(() => result.current.selectEmployee(employees[1]));
    const activity = replies.to('/tracking/hr/app-activity');
    const trend = replies.to('/analytics/attendance-trend');
    expect(activity.map((r) => r.url.searchParams.get('employee_id'))).toEqual(['1', '2']);
    expect(trend.map((r) => r.url.searchParams.get('employee_id'))).toEqual(['1', '2']);
    await act(() => activity[1].reply(200, { items: [{ app_name: 'Figma', duration_seconds: 60 }], total_seconds: 60 }));
    await act(() => trend[1].reply(200, [{ name: 'Mon', worked: 2, missing: 6 }]));
    await act(() => activity[0].reply(200, { items: [{ app_name: 'Code', duration_seconds: 99 }], total_seconds: 99 }));
    await act(() => trend[0].reply(200, [{ name: 'Mon', worked: 8, missing: 0 }]));
    expect(result.current.selected?.id).toBe(2);
    expect(result.current.activity?.items.map((i) => i.app_name)).toEqual(['Figma']);
    expect(result.current.trend).toEqual([{ name: 'Mon', worked: 2, missing: 6 }]);
  });

  it('shows nothing of the previous employee while the next one loads', async () => {
    replies = holdReplies();
    const { result } = render();
    act(() => result.current.selectEmployee(employees[0]));
    await act(() => replies.to('/tracking/hr/app-activity')[0].reply(200, { items: [{ app_name: 'Code', duration_seconds: 9 }], total_seconds: 9 }));
    await act(() => replies.to('/analytics/attendance-trend')[0].reply(200, [{ name: 'Mon', worked: 8, missing: 0 }]));
    expect(result.current.activity?.items).toHaveLength(1);
    act(() => result.current.selectEmployee(employees[1]));
    expect([result.current.activity, result.current.activityLoading, result.current.trend]).toEqual([null, true, []]);
  });

  it('drops the trend of a period no longer chosen', async () => {
    replies = holdReplies();
    const { result } = render();
    act(() => result.current.selectEmployee(employees[0]));
    act(() => result.current.setTrendPeriod('year'));
    const [week, year] = replies.to('/analytics/attendance-trend');
    expect([week.url.searchParams.get('period'), year.url.searchParams.get('period')]).toEqual(['week', 'year']);
    await act(() => year.reply(200, [{ name: 'Jan', worked: 150, missing: 10 }]));
    await act(() => week.reply(200, [{ name: 'Mon', worked: 8, missing: 0 }]));
    expect(result.current.trend.map((row) => row.name)).toEqual(['Jan']);
  });
});
