// The daily presence table (its own date, refreshed every 30 s), the tracking days of the
// overview date behind the tracking alerts, and the checkout editor of one summary row.
import { useCallback, useEffect, useRef, useState } from 'react';
import { biometricPaths, listOf, objectOf, requireOk, requireOkDetail, type BackendCall } from './biometric-api';
import { localDateKey, timeInputValue } from './biometric-text';
import { sameOrNew } from '../shared/same-data';
import { failureText } from './failure';
import { refreshPeriodMs, useRepeating } from './timers';
import type { BiometricDailySummary, EmployeeTrackingDay, TrackingSession } from './types';

export interface CheckoutEditor {
  id: string | number;
  checkin: string;
  checkout: string;
  sessions: TrackingSession[];
  sessionsLoading: boolean;
  sessionsError: string | null;
}

export function usePresence(token: string, call: BackendCall, overviewDate: string, overviewSummaries: unknown) {
  const [date, setDate] = useState(() => localDateKey());
  const [search, setSearch] = useState('');
  const [summaries, setSummaries] = useState<BiometricDailySummary[]>([]);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [trackingDays, setTrackingDays] = useState<Record<string, EmployeeTrackingDay>>({});
  const [editor, setEditor] = useState<CheckoutEditor | null>(null);

  const load = useCallback(
    async (showLoading = true) => {
      if (showLoading) setLoading(true);
      setError(null);
      try {
        const reply = requireOk(
          await call('GET', biometricPaths.summaries, { query: new URLSearchParams({ date_from: date, date_to: date }) }),
        );
        // The 30 s refresh that finds the day as it was renders nothing.
        const list = listOf<BiometricDailySummary>(objectOf(reply.body).summaries);
        setSummaries((shown) => sameOrNew(shown, list));
      } catch (failure) {
        setError(failureText(failure, 'Failed to load biometric presence.'));
      } finally {
        if (showLoading) setLoading(false);
      }
    },
    [call, date],
  );
  const latest = useRef(load);
  latest.current = load;
  const reload = useCallback((showLoading = true) => latest.current(showLoading), []);
  useEffect(() => {
    void latest.current(true);
  }, [date, token]);
  useRepeating(() => void latest.current(false), refreshPeriodMs, [date, token]);

  // Tracking days of the overview date, asked again after every overview load; an older
  // reply never replaces a newer one, and a failure keeps what was there.
  const trackingSequence = useRef(0);
  useEffect(() => {
    const mine = ++trackingSequence.current;
    call('GET', biometricPaths.trackingByDate, { query: new URLSearchParams({ date_value: overviewDate }) }).then(
      (reply) => {
        if (mine !== trackingSequence.current || !reply.ok) return;
        const days = objectOf(objectOf(reply.body).employees) as Record<string, EmployeeTrackingDay>;
        setTrackingDays((shown) => sameOrNew(shown, days));
      },
      () => {},
    );
  }, [call, overviewDate, token, overviewSummaries]);

  const openEditor = useCallback(
    async (row: BiometricDailySummary, day: string) => {
      const employeeId = row.employee?.id ?? row.employee_id;
      const hasEmployee = employeeId !== null && employeeId !== undefined && employeeId !== '';
      setEditor({
        id: row.id,
        checkin: timeInputValue(row.raw_first_punch),
        checkout: '',
        sessions: [],
        sessionsLoading: hasEmployee,
        sessionsError: null,
      });
      if (!hasEmployee) return;
      const update = (fields: Partial<CheckoutEditor>) =>
        setEditor((current) => (current && current.id === row.id ? { ...current, ...fields } : current));
      const fallback = 'Failed to load tracking sessions.';
      try {
        const reply = requireOkDetail(
          await call('GET', biometricPaths.trackingSessions, {
            query: new URLSearchParams({ employee_id: String(employeeId), date_value: row.date || day }),
          }),
          fallback,
        );
        update({ sessions: listOf<TrackingSession>(objectOf(reply.body).sessions), sessionsLoading: false });
      } catch (failure) {
        update({ sessionsError: failureText(failure, fallback), sessionsLoading: false });
      }
    },
    [call],
  );

  const editSessions = useCallback((fields: Partial<Pick<CheckoutEditor, 'checkin' | 'checkout'>>) => {
    setEditor((current) => (current ? { ...current, ...fields } : current));
  }, []);
  const closeEditor = useCallback(() => setEditor(null), []);

  return { date, setDate, search, setSearch, summaries, loading, error, reload, trackingDays, editor, openEditor, editSessions, closeEditor };
}
