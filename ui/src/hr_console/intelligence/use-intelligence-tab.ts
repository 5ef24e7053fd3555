// The Workforce Intelligence tab's state: the search of the developer list, the activity day
// with its app activity, and the trend period with its rows, for the employee the console has
// chosen. The activity and the trend load whenever the employee, the day or the period changes
// while the tab is shown. Each result is kept with the employee and day (or period) it belongs
// to and shown only while that is still the selection, and a late reply is dropped, so one
// employee's figures never show under another.
import { useCallback, useEffect, useState } from 'react';
import { apiErrorText } from '../../shared/hr-text';
import { toDateKey } from '../../shared/time';
import { apiPath, failureMessage, hrRequest } from '../kit/hr-api';
import type { HrConsoleContext } from '../kit/console-context';
import { useRequestSequence } from '../kit/request-sequence';
import type { EmployeeRecord, HrConsoleTab } from '../kit/types';
import { readAppActivity, readAttendanceTrend, type AppActivityDay, type AttendanceTrendPoint, type TrendPeriod } from './app-activity';

interface ActivityState {
  key: string;
  reply: AppActivityDay | null;
  loading: boolean;
  error: string | null;
}

const noActivity: ActivityState = { key: '', reply: null, loading: false, error: null };

export function useIntelligence(
  token: string,
  activeTab: HrConsoleTab,
  employees: EmployeeRecord[],
  chosen: EmployeeRecord | null,
  choose: (employee: EmployeeRecord) => void,
) {
  const [search, setSearch] = useState('');
  const [activityDay, setActivityDay] = useState(() => toDateKey(new Date()));
  const [activity, setActivity] = useState<ActivityState>(noActivity);
  const [trendPeriod, setTrendPeriod] = useState<TrendPeriod>('week');
  const [trend, setTrend] = useState<{ key: string; rows: AttendanceTrendPoint[] }>({ key: '', rows: [] });
  const activityLoads = useRequestSequence();
  const trendLoads = useRequestSequence();
  const shown = activeTab === 'intelligence';
  const chosenId = chosen?.id ?? null;

  // The chosen employee as the latest employee list has them, so the figures are current.
  const selected = chosen ? (employees.find((e) => e.id === chosen.id) ?? chosen) : null;
  const activityKey = `${chosenId}|${activityDay}`;
  const trendKey = `${chosenId}|${trendPeriod}`;

  const loadActivity = useCallback(
    async (employeeId: number, day: string) => {
      const key = `${employeeId}|${day}`;
      const ticket = activityLoads.next();
      setActivity((current) => ({ key, reply: current.key === key ? current.reply : null, loading: true, error: null }));
      const settle = (reply: AppActivityDay | null, error: string | null) => {
        if (activityLoads.isCurrent(ticket)) setActivity({ key, reply, loading: false, error });
      };
      try {
        const reply = await hrRequest(token, apiPath('tracking', 'hr', 'app-activity'), { query: { employee_id: employeeId, date_value: day } });
        if (reply.ok) settle(readAppActivity(reply.body), null);
        else settle(null, apiErrorText(reply.body, 'Failed to load app activity'));
      } catch (failure) {
        settle(null, failureMessage(failure, 'Failed to load app activity.'));
      }
    },
    [token, activityLoads],
  );

  const loadTrend = useCallback(
    async (employeeId: number, period: TrendPeriod) => {
      const key = `${employeeId}|${period}`;
      const ticket = trendLoads.next();
      let rows: AttendanceTrendPoint[] = [];
      try {
        const reply = await hrRequest(token, apiPath('analytics', 'attendance-trend'), { query: { employee_id: employeeId, period } });
        if (reply.ok) rows = readAttendanceTrend(reply.body);
      } catch (failure) {
        console.error('Failed to fetch chart data:', failure);
      }
      if (trendLoads.isCurrent(ticket)) setTrend({ key, rows });
    },
    [token, trendLoads],
  );

  useEffect(() => {
    if (shown && chosenId !== null) void loadActivity(chosenId, activityDay);
  }, [shown, chosenId, activityDay, loadActivity]);

  useEffect(() => {
    if (shown && chosenId !== null) void loadTrend(chosenId, trendPeriod);
  }, [shown, chosenId, trendPeriod, loadTrend]);

  const current = activity.key === activityKey ? activity : noActivity;
  return {
    selected,
    selectEmployee: choose,
    search,
    setSearch,
    activityDay,
    // An emptied picker keeps the day.
    setActivityDay: (day: string) => {
      if (day) setActivityDay(day);
    },
    activity: current.reply,
    // Until the new day's load starts, it counts as loading rather than as a day without activity.
    activityLoading: activity.key === activityKey ? activity.loading : shown && chosenId !== null,
    activityError: current.error,
    retryActivity: () => {
      if (chosenId !== null) void loadActivity(chosenId, activityDay);
    },
    trendPeriod,
    setTrendPeriod,
    trend: trend.key === trendKey ? trend.rows : [],
  };
}

export type IntelligenceState = ReturnType<typeof useIntelligence>;

// The tab's state as the console keeps it: the chosen employee is the console's, shared with
// the overview and the directory.
export function useIntelligenceTab(ctx: HrConsoleContext) {
  return useIntelligence(ctx.token, ctx.activeTab, ctx.lists.employees, ctx.lists.intelligenceEmployee, ctx.set.setIntelligenceEmployee);
}

export type IntelligenceTabState = IntelligenceState;
