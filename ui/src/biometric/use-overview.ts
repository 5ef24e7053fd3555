// The overview of one date: loaded with the loading state at mount and when the date or the
// token changes, silently when the search changes (so the search field keeps its focus), every
// 30 s and after every change of data. A reply that arrives after a newer request started is
// dropped.
import { useCallback, useEffect, useRef, useState } from 'react';
import { biometricPaths, objectOf, requireOk, type BackendCall } from './biometric-api';
import { localDateKey } from './biometric-text';
import { failureText } from './failure';
import { refreshPeriodMs, useRepeating } from './timers';
import type { BiometricOverview, BiometricSettings, LogFn } from './types';

export function overviewQuery(date: string, search: string): URLSearchParams {
  const query = new URLSearchParams({ date });
  if (search.trim()) query.set('search', search.trim());
  return query;
}

export function useOverview(
  token: string,
  call: BackendCall,
  log: LogFn,
  onSettings: (settings: BiometricSettings | null | undefined) => void,
) {
  const [date, setDate] = useState(() => localDateKey());
  const [search, setSearch] = useState('');
  const [overview, setOverview] = useState<BiometricOverview | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const sequence = useRef(0);
  const loadingSequence = useRef(0);

  const load = useCallback(
    async (showLoading = true) => {
      const mine = ++sequence.current;
      if (showLoading) {
        loadingSequence.current = mine;
        setLoading(true);
      }
      setError(null);
      try {
        const reply = requireOk(await call('GET', biometricPaths.overview, { query: overviewQuery(date, search) }));
        if (mine !== sequence.current) return;
        const body = objectOf(reply.body) as BiometricOverview;
        setOverview(body);
        if (showLoading) log('Backend overview', 'success', `Loaded biometric overview for ${date}.`);
        onSettings(body.settings);
      } catch (failure) {
        if (mine !== sequence.current) return;
        const text = failureText(failure, 'Failed to load biometric attendance.');
        setError(text);
        log('Backend overview', 'error', text);
      } finally {
        if (showLoading && loadingSequence.current === mine) setLoading(false);
      }
    },
    [call, date, search, log, onSettings],
  );

  const latest = useRef(load);
  latest.current = load;
  const reload = useCallback((showLoading = true) => latest.current(showLoading), []);

  useEffect(() => {
    void latest.current(true);
  }, [date, token]);
  const searched = useRef(search);
  useEffect(() => {
    if (searched.current === search) return;
    searched.current = search;
    void latest.current(false);
  }, [search]);
  useRepeating(() => void latest.current(false), refreshPeriodMs, [date, search, token]);

  return { date, setDate, search, setSearch, overview, loading, error, reload };
}
