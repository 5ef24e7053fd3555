// Worked-time arithmetic over the backend's tracking sessions.
import { toDateKey } from '../../shared/time';

export interface TrackingSession {
  id?: number;
  check_in?: string;
  check_out?: string | null;
  total_seconds?: number | null;
  is_active?: boolean;
}

// A closed session counts its recorded total; an open one the time since it began.
export function sessionWorkedSeconds(session: TrackingSession, now: Date): number {
  if (session.check_out) {
    const total = Number(session.total_seconds);
    return session.total_seconds === null || !Number.isFinite(total) ? 0 : Math.max(0, total);
  }
  const start = new Date(session.check_in ?? '').getTime();
  if (Number.isNaN(start)) return 0;
  return Math.max(0, Math.floor((now.getTime() - start) / 1000));
}

export function isTodayKey(moment: string | undefined | null, now: Date): boolean {
  if (!moment) return false;
  const date = new Date(moment);
  return !Number.isNaN(date.getTime()) && toDateKey(date) === toDateKey(now);
}

// The worked seconds of the history entries whose session began today.
export function workedTodaySeconds(history: unknown[], now: Date): number {
  let sum = 0;
  for (const entry of history) {
    const session = (entry as { session?: TrackingSession } | null)?.session;
    if (session && isTodayKey(session.check_in, now)) sum += sessionWorkedSeconds(session, now);
  }
  return sum;
}

// Midnight at the start of `moment`'s day on the local clock, which the time-zone gate keeps on
// the required zone's calendar.
export function startOfDay(moment: Date): Date {
  return new Date(moment.getFullYear(), moment.getMonth(), moment.getDate());
}
