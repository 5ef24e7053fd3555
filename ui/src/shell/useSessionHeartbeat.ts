// Keeps the backend session alive while a token is held and signs out when the backend says the
// session has ended, or when it has been unreachable for two minutes of the program running.
import { useEffect, useRef } from 'react';
import { backendFetch } from '../shared/backend';
import { unvalidatedSessionNotice } from './session';

export const heartbeatIntervalMs = 30_000;
export const heartbeatGraceMs = 120_000;
// Nothing heard from the backend for this long (no reply of any kind) means the program did not
// run in between: the machine slept, or the process was stopped.
export const heartbeatWakeGapMs = 2 * heartbeatIntervalMs;

// When the grace for an unreachable backend runs out. It counts from the last success; but when
// the first failure comes after a silence longer than the program awake can have (a sleep), it
// counts from that failure, so that a laptop that wakes before its network does gets its two
// minutes of trying awake.
export class HeartbeatGrace {
  private since: number;
  private lastHeard: number;

  constructor(now: number) {
    this.since = now;
    this.lastHeard = now;
  }

  succeeded(now: number): void {
    this.since = now;
    this.lastHeard = now;
  }

  // A reply that is neither a success nor a sign-out.
  answered(now: number): void {
    this.lastHeard = Math.max(this.lastHeard, now);
  }

  // Whether a beat that got no reply at `now` ends the session.
  failedOut(now: number): boolean {
    if (now - this.lastHeard > heartbeatWakeGapMs) this.since = now;
    this.lastHeard = Math.max(this.lastHeard, now);
    return now - this.since >= heartbeatGraceMs;
  }
}

export function useSessionHeartbeat(token: string | null, forceLogout: (notice?: string) => void): void {
  const logout = useRef(forceLogout);
  logout.current = forceLogout;

  useEffect(() => {
    if (!token) return;
    let ended = false;
    const grace = new HeartbeatGrace(Date.now());
    const beat = async () => {
      try {
        const response = await backendFetch('/auth/heartbeat', { method: 'POST', token });
        if (ended) return;
        if (response.ok) grace.succeeded(Date.now());
        else if (response.status === 401) logout.current();
        else grace.answered(Date.now());
      } catch {
        if (ended) return;
        if (grace.failedOut(Date.now())) logout.current(unvalidatedSessionNotice);
      }
    };
    void beat();
    const timer = setInterval(() => void beat(), heartbeatIntervalMs);
    return () => {
      ended = true;
      clearInterval(timer);
    };
  }, [token]);
}
