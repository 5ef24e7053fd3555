// The Attendance tab's state: the selected employee, the search of its select, the date and the
// day the backend computed for them. The day loads whenever the employee or the date changes
// while the tab is shown; a reply for an employee or date no longer selected is dropped.
import { useCallback, useEffect, useRef, useState } from 'react';
import { normalizeAttendanceDay, type AttendanceDay } from '../../shared/attendance-records';
import { toDateKey } from '../../shared/time';
import { apiPath, failureMessage, hrRequest, replyText } from '../kit/hr-api';
import { useRequestSequence } from '../kit/request-sequence';
import type { HrConsoleTab } from '../kit/types';

export function useAttendance(token: string, activeTab: HrConsoleTab) {
  const [employeeId, setEmployeeId] = useState(0);
  const [search, setSearch] = useState('');
  const [date, setDate] = useState(() => toDateKey(new Date()));
  const [day, setDay] = useState<AttendanceDay | null>(null);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const loads = useRequestSequence();
  // The selection as the latest change left it, for the frame's call after its own loads.
  const current = useRef({ employeeId, date });
  current.current = { employeeId, date };

  const loadAttendanceDay = useCallback(
    async (id: number, dateKey: string) => {
      if (!id) return;
      const ticket = loads.next();
      setLoading(true);
      setError(null);
      try {
        const reply = await hrRequest(token, apiPath('attendance', 'day'), { query: { employee_id: id, date_value: dateKey } });
        if (!reply.ok) throw new Error(replyText(reply.body, 'detail') || `Failed to load attendance (HTTP ${reply.status})`);
        if (loads.isCurrent(ticket)) setDay(normalizeAttendanceDay(reply.body));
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
    [token, loads],
  );

  useEffect(() => {
    if (activeTab === 'attendance' && employeeId) void loadAttendanceDay(employeeId, date);
  }, [activeTab, employeeId, date, loadAttendanceDay]);

  // A new choice: the shown day goes, and a reply still on its way for the old one is dropped.
  const forget = () => {
    loads.next();
    setDay(null);
    setLoading(false);
  };

  const reload = useCallback(() => {
    const { employeeId: id, date: dateKey } = current.current;
    return loadAttendanceDay(id, dateKey);
  }, [loadAttendanceDay]);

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
    // "Retry", the frame after the tab's own loads and the manual-hours section's refresh.
    reload,
  };
}

export type AttendanceState = ReturnType<typeof useAttendance>;
