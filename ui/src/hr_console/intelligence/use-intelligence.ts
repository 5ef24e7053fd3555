// The Workforce Intelligence tab's state: the selected employee, the search of the developer
// list, the activity day with its app activity, and the trend period with its rows. The activity
// and the trend load whenever the employee, the day or the period changes while the tab is shown;
// a reply for an employee, day or period that is no longer selected is dropped.
import { useCallback, useEffect, useRef, useState } from 'react';
import { apiErrorText } from '../../shared/hr-text';
import { toDateKey } from '../../shared/time';
import { apiPath, failureMessage, hrRequest } from '../kit/hr-api';
import { useRequestSequence } from '../kit/request-sequence';
import type { EmployeeRecord, HrConsoleTab } from '../kit/types';
import { readAppActivity, readAttendanceTrend, type AppActivityDay, type AttendanceTrendPoint, type TrendPeriod } from './app-activity';

export function useIntelligence(token: string, activeTab: HrConsoleTab, employees: EmployeeRecord[]) {
  const [selectedId, setSelectedId] = useState<number | null>(null);
  // The selection as the latest call left it, for callers that run after an await.
  const selectedRef = useRef<number | null>(null);
  const [search, setSearch] = useState('');
  const [activityDay, setActivityDay] = useState(() => toDateKey(new Date()));
  const [activity, setActivity] = useState<AppActivityDay | null>(null);
  const [activityLoading, setActivityLoading] = useState(false);
  const [activityError, setActivityError] = useState<string | null>(null);
  const [trendPeriod, setTrendPeriod] = useState<TrendPeriod>('week');
  const [trend, setTrend] = useState<AttendanceTrendPoint[]>([]);
  const activityLoads = useRequestSequence();
  const trendLoads = useRequestSequence();
  const shown = activeTab === 'intelligence';

  // The selection follows the reloaded list, so its figures are the latest ones.
  const selected = selectedId === null ? null : (employees.find((e) => e.id === selectedId) ?? null);

  const loadActivity = useCallback(
    async (employeeId: number, day: string) => {
      const ticket = activityLoads.next();
      setActivityLoading(true);
      setActivityError(null);
      try {
        const reply = await hrRequest(token, apiPath('tracking', 'hr', 'app-activity'), { query: { employee_id: employeeId, date_value: day } });
        if (!activityLoads.isCurrent(ticket)) return;
        if (!reply.ok) {
          setActivity(null);
          setActivityError(apiErrorText(reply.body, 'Failed to load app activity'));
          return;
        }
        setActivity(readAppActivity(reply.body));
      } catch (failure) {
        if (!activityLoads.isCurrent(ticket)) return;
        setActivity(null);
        setActivityError(failureMessage(failure, 'Failed to load app activity.'));
      } finally {
        if (activityLoads.isCurrent(ticket)) setActivityLoading(false);
      }
    },
    [token, activityLoads],
  );

  const loadTrend = useCallback(
    async (employeeId: number, period: TrendPeriod) => {
      const ticket = trendLoads.next();
      try {
        const reply = await hrRequest(token, apiPath('analytics', 'attendance-trend'), { query: { employee_id: employeeId, period } });
        if (trendLoads.isCurrent(ticket)) setTrend(reply.ok ? readAttendanceTrend(reply.body) : []);
      } catch (failure) {
        console.error('Failed to fetch chart data:', failure);
        if (trendLoads.isCurrent(ticket)) setTrend([]);
      }
    },
    [token, trendLoads],
  );

  useEffect(() => {
    if (shown && selectedId !== null) void loadActivity(selectedId, activityDay);
  }, [shown, selectedId, activityDay, loadActivity]);

  useEffect(() => {
    if (shown && selectedId !== null) void loadTrend(selectedId, trendPeriod);
  }, [shown, selectedId, trendPeriod, loadTrend]);

  // Another employee: nothing of the previous one stays on screen while the new figures load.
  const selectEmployee = useCallback(
    (employee: EmployeeRecord) => {
      if (employee.id === selectedRef.current) return;
      selectedRef.current = employee.id;
      activityLoads.next();
      trendLoads.next();
      setSelectedId(employee.id);
      setActivity(null);
      setActivityError(null);
      setActivityLoading(false);
      setTrend([]);
    },
    [activityLoads, trendLoads],
  );

  // Called by the employee loader with each new list: the first employee becomes the selection
  // while there is none.
  const selectFirstIfNone = useCallback(
    (list: EmployeeRecord[]) => {
      if (selectedRef.current === null && list.length > 0) selectEmployee(list[0]);
    },
    [selectEmployee],
  );

  return {
    selected,
    selectEmployee,
    selectFirstIfNone,
    search,
    setSearch,
    activityDay,
    setActivityDay: (day: string) => {
      if (!day) return;
      setActivityDay(day);
      setActivity(null);
    },
    activity,
    activityLoading,
    activityError,
    retryActivity: () => {
      if (selectedId !== null) void loadActivity(selectedId, activityDay);
    },
    trendPeriod,
    setTrendPeriod,
    trend,
  };
}

export type IntelligenceState = ReturnType<typeof useIntelligence>;
