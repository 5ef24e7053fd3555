// The leave data of the console: policy, balance, the employee's requests and the company
// calendar, loaded in sequence at mount, when the token changes and on "Retry".
import { useCallback, useEffect, useRef, useState } from 'react';
import { type CalendarItem, calendarItems } from '../kit/calendar-items';
import { consoleApi } from '../kit/console-api';
import { isRecord, replyJson } from '../kit/console-deps';
import { type LeavePolicy, type LeaveRequest, readPolicy } from './leave-rules';

export interface LeaveBalance {
  annual: number;
  casual: number;
  shortLeave: number;
  medicalLeave: number;
  usedAnnual: number;
  usedCasual: number;
  usedShortLeave: number;
  usedMedicalLeave: number;
}

export const fallbackBalance: LeaveBalance = {
  annual: 7,
  casual: 7,
  shortLeave: 2,
  medicalLeave: 7,
  usedAnnual: 0,
  usedCasual: 0,
  usedShortLeave: 0,
  usedMedicalLeave: 0,
};

// A 2xx reply as it stands: a figure it lacks is 0 (the fallback is only for a non-2xx reply).
export function readBalance(reply: unknown): LeaveBalance {
  const value = isRecord(reply) ? reply : {};
  const out: LeaveBalance = {
    annual: 0,
    casual: 0,
    shortLeave: 0,
    medicalLeave: 0,
    usedAnnual: 0,
    usedCasual: 0,
    usedShortLeave: 0,
    usedMedicalLeave: 0,
  };
  for (const key of Object.keys(out) as Array<keyof LeaveBalance>) {
    const n = value[key];
    if (typeof n === 'number' && Number.isFinite(n)) out[key] = n;
  }
  return out;
}

function detailOf(text: string): string {
  try {
    const parsed: unknown = JSON.parse(text);
    if (isRecord(parsed) && parsed.detail !== undefined && parsed.detail !== null) {
      return typeof parsed.detail === 'string' ? parsed.detail : JSON.stringify(parsed.detail);
    }
  } catch {
    // Not JSON: the text itself.
  }
  return text;
}

export interface LeaveData {
  policy: LeavePolicy | null;
  balance: LeaveBalance | null;
  requests: LeaveRequest[];
  loadError: string | null;
  calendar: CalendarItem[];
  reload: () => void;
  addRequests: (added: LeaveRequest[]) => void;
}

export function useLeaveData(token: string): LeaveData {
  const [policy, setPolicy] = useState<LeavePolicy | null>(null);
  const [balance, setBalance] = useState<LeaveBalance | null>(null);
  const [requests, setRequests] = useState<LeaveRequest[]>([]);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [calendar, setCalendar] = useState<CalendarItem[]>([]);
  const generation = useRef(0);

  const load = useCallback(async () => {
    const mine = ++generation.current;
    const live = () => mine === generation.current;
    setLoadError(null);
    try {
      const policyReply = await consoleApi.leavePolicy(token);
      const nextPolicy = policyReply.ok ? readPolicy(await replyJson(policyReply)) : readPolicy({});
      if (!live()) return;
      setPolicy(nextPolicy);
      const balanceReply = await consoleApi.leaveBalance(token);
      const nextBalance = balanceReply.ok ? readBalance(await replyJson(balanceReply)) : fallbackBalance;
      if (!live()) return;
      setBalance(nextBalance);
      const requestsReply = await consoleApi.leaveRequests(token);
      if (requestsReply.ok) {
        const list = await replyJson(requestsReply);
        if (!live()) return;
        if (Array.isArray(list)) {
          setRequests(list as LeaveRequest[]);
        } else {
          setRequests([]);
          setLoadError(
            'Leave requests could not be loaded because the server returned an unexpected response.',
          );
        }
      } else {
        const text = detailOf(await requestsReply.text());
        if (!live()) return;
        setRequests([]);
        setLoadError(
          `Leave requests could not be loaded. Server returned ${requestsReply.status}${text ? `: ${text}` : '.'}`,
        );
      }
      const holidaysReply = await consoleApi.holidays(token);
      const items = holidaysReply.ok ? calendarItems(await replyJson(holidaysReply)) : [];
      if (live()) setCalendar(items);
    } catch (error) {
      console.error('Failed to load leave data:', error);
      if (live()) {
        setLoadError(
          'Leave requests could not be loaded. Please check the backend connection and try again.',
        );
      }
    }
  }, [token]);

  useEffect(() => {
    void load();
    return () => {
      generation.current += 1;
    };
  }, [load]);

  const addRequests = useCallback((added: LeaveRequest[]) => {
    setRequests((current) => [...added, ...current]);
  }, []);

  return { policy, balance, requests, loadError, calendar, reload: () => void load(), addRequests };
}
