// The employee's manual-hours requests, loaded at mount and whenever the token changes.
import { useCallback, useEffect, useState } from 'react';
import { consoleApi } from '../kit/console-api';
import { replyJson } from '../kit/console-deps';

export interface ManualHoursEntry {
  id: number | string;
  date: string;
  start_time?: string | null;
  end_time?: string | null;
  hours: number;
  status: string;
  reason?: string | null;
  created_at?: string | null;
  approved_at?: string | null;
}

export function useManualHours(token: string) {
  const [requests, setRequests] = useState<ManualHoursEntry[]>([]);

  useEffect(() => {
    let gone = false;
    (async () => {
      try {
        const response = await consoleApi.manualHoursRequests(token);
        const list = response.ok ? await replyJson(response) : [];
        // A reply that is not a list shows as no requests.
        if (!gone) setRequests(Array.isArray(list) ? (list as ManualHoursEntry[]) : []);
      } catch (error) {
        console.error('Failed to load manual hours requests:', error);
      }
    })();
    return () => {
      gone = true;
    };
  }, [token]);

  const add = useCallback((entry: ManualHoursEntry) => setRequests((list) => [entry, ...list]), []);
  return { requests, add };
}
