// The edit history of one employee code and date, loaded when the dialog opens.
import { useEffect, useState } from 'react';
import { biometricPaths, objectOf, requireOk, type BackendCall } from './biometric-api';
import { failureText } from './failure';
import type { BiometricEditHistory } from './types';

export interface EditHistoryTarget {
  code: string;
  name: string;
  date: string;
}

export function useEditHistory(call: BackendCall, target: EditHistoryTarget | null) {
  const [history, setHistory] = useState<BiometricEditHistory | null>(null);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  useEffect(() => {
    setHistory(null);
    setError(null);
    if (!target) return undefined;
    let stale = false;
    setLoading(true);
    const query = new URLSearchParams({ emp_code: target.code, date_from: target.date, date_to: target.date });
    call('GET', biometricPaths.editHistory, { query })
      .then((reply) => {
        if (!stale) setHistory(objectOf(requireOk(reply).body) as BiometricEditHistory);
      })
      .catch((failure) => {
        if (!stale) setError(failureText(failure, 'Failed to load edit history.'));
      })
      .finally(() => {
        if (!stale) setLoading(false);
      });
    return () => {
      stale = true;
    };
  }, [call, target]);
  return { history, loading, error };
}
