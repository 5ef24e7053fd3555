// The Attendance tab's day: loaded when the tab is shown and when its date changes, and every
// 30 s again while the day shown is today.
import { useCallback, useEffect, useRef, useState } from 'react';
import { detailText } from '../../shared/backend';
import { toDateKey } from '../../shared/time';
import { consoleApi } from '../kit/console-api';
import { failureText, isRecord } from '../kit/console-deps';
import { type AttendanceDay, normalizeAttendanceDay } from './attendance-day';

export const attendanceRefreshMs = 30000;

export function useAttendanceDay(token: string, shown: boolean, date: string) {
  const [day, setDay] = useState<AttendanceDay | null>(null);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const generation = useRef(0);

  const load = useCallback(
    async (dateKey: string) => {
      if (!token || !dateKey) return;
      const mine = ++generation.current;
      setLoading(true);
      setError(null);
      try {
        const response = await consoleApi.attendanceDay(token, dateKey);
        let reply: unknown = null;
        try {
          reply = JSON.parse(await response.text());
        } catch {
          reply = null;
        }
        if (!response.ok) {
          const detail = isRecord(reply) ? detailText(reply.detail) : '';
          throw new Error(detail || `Failed to load attendance (${response.status})`);
        }
        if (mine === generation.current) setDay(normalizeAttendanceDay(reply));
      } catch (failure) {
        console.error('Failed to load employee attendance:', failure);
        if (mine === generation.current) {
          setDay(null);
          setError(failureText(failure) || 'Failed to load attendance.');
        }
      } finally {
        if (mine === generation.current) setLoading(false);
      }
    },
    [token],
  );

  useEffect(() => {
    if (!shown) return;
    void load(date);
    if (date !== toDateKey(new Date())) return;
    const timer = setInterval(() => void load(date), attendanceRefreshMs);
    return () => clearInterval(timer);
  }, [shown, date, load]);

  return { day, loading, error, retry: () => void load(date) };
}
