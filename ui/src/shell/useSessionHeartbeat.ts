// Keeps the backend session alive while a token is held and signs out when the backend says the
// session has ended, or when it has been unreachable for two minutes.
import { useEffect, useRef } from 'react';
import { backendFetch } from '../shared/backend';
import { unvalidatedSessionNotice } from './session';

export const heartbeatIntervalMs = 30_000;
export const heartbeatGraceMs = 120_000;

export function useSessionHeartbeat(token: string | null, forceLogout: (notice?: string) => void): void {
  const logout = useRef(forceLogout);
  logout.current = forceLogout;

  useEffect(() => {
    if (!token) return;
    let ended = false;
    let lastSuccess = Date.now();
    const beat = async () => {
      try {
        const response = await backendFetch('/auth/heartbeat', { method: 'POST', token });
        if (ended) return;
        if (response.ok) lastSuccess = Date.now();
        else if (response.status === 401) logout.current();
      } catch {
        if (ended) return;
        if (Date.now() - lastSuccess >= heartbeatGraceMs) logout.current(unvalidatedSessionNotice);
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
