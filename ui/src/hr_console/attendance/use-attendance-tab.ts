// The Attendance tab's state: the selected employee, the search of its select, the date and the
// day the backend computed for them. The day loads whenever the employee or the date changes
// while the tab is shown; a reply for an employee or date no longer selected is dropped.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { AttendanceDay } from '../../shared/attendance-records';
import { toDateKey } from '../../shared/time';
import type { HrConsoleContext } from '../kit/console-context';
import { failureMessage } from '../kit/hr-api';
import { useRequestSequence } from '../kit/request-sequence';
import type { HrConsoleTab } from '../kit/types';
import { loadAttendanceDay } from './attendance-loaders';

// `day` and `setDay`: the shown day as the console holds it.
export function useAttendance(token: string, activeTab: HrConsoleTab, day: AttendanceDay | null, setDay: (day: AttendanceDay | null) => void) {
  const [employeeId, setEmployeeId] = useState(0);
  const [search, setSearch] = useState('');
  const [date, setDate] = useState(() => toDateKey(new Date()));
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const loads = useRequestSequence();
  // The selection as the latest change left it, for the frame's call after its own loads.
  const current = useRef({ employeeId, date });
  current.current = { employeeId, date };

  const loadDay = useCallback(
    async (id: number, dateKey: string) => {
      if (!id) return;
      const ticket = loads.next();
      setLoading(true);
      setError(null);
      try {
        const shown = await loadAttendanceDay(token, id, dateKey);
        if (loads.isCurrent(ticket)) setDay(shown);
      } catch (failure) {
        console.error('Failed to fetch daily attendance:', failure);
        if (loads.isCurrent(ticket)) {
          setDay(null);
          setError(failureMessage(failure, 'Failed to load daily attendance.'));
        }
      } finally {
        if (loads.isCurrent(ticket)) setLoading(false);
      }
    },
    [token, loads, setDay],
  );

  useEffect(() => {
    if (activeTab === 'attendance' && employeeId) void loadDay(employeeId, date);
  }, [activeTab, employeeId, date, loadDay]);

  // A new choice: the shown day goes, and a reply still on its way for the old one is dropped.
  const forget = () => {
    loads.next();
    setDay(null);
    setLoading(false);
  };

  const reload = useCallback(() => {
    const { employeeId: id, date: dateKey } = current.current;
    return loadDay(id, dateKey);
  }, [loadDay]);

  return {
    employeeId,
    selectEmployee: (id: number) => {
      forget();
      setEmployeeId(id);
    },
    search,
    setSearch,
    date,
    setDate: (key: string) => {
      if (!key) return;
      forget();
      setDate(key);
    },
    day,
    loading,
    error,
    // "Retry" and the manual-hours section's refresh.
    reload,
    // The frame's step after the tab's own loads.
    loadDay: reload,
    // One employee's day, for the manual-hours section's reloads after a change.
    loadDayOf: loadDay,
  };
}

export type AttendanceTabState = ReturnType<typeof useAttendance>;

// The tab's state as the console keeps it, the shown day among the console's lists.
export function useAttendanceTab(ctx: HrConsoleContext): AttendanceTabState {
  return useAttendance(ctx.token, ctx.activeTab, ctx.lists.attendanceDay, ctx.set.setAttendanceDay);
}
