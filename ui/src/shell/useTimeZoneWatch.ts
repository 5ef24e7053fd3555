// Follows the system's time zone: read at mount, every 5 s and on window focus. A wrong zone
// blocks only once it has been the last reading for 500 ms, so a passing glitch shows no gate.
import { useCallback, useEffect, useRef, useState } from 'react';
import { requiredTimeZone } from '../shared/time';
import { currentTimeZone } from './session';

export const zoneReadIntervalMs = 5000;
export const zoneBlockDelayMs = 500;

export interface TimeZoneWatch {
  timeZone: string;
  zoneBlocked: boolean;
  refresh: () => void;
}

export function useTimeZoneWatch(): TimeZoneWatch {
  const [timeZone, setTimeZone] = useState(currentTimeZone);
  const [zoneBlocked, setZoneBlocked] = useState(false);
  const lastRead = useRef<string | null>(null);
  const blockTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const cancelTimer = () => {
    if (blockTimer.current !== null) clearTimeout(blockTimer.current);
    blockTimer.current = null;
  };

  const refresh = useCallback(() => {
    const zone = currentTimeZone();
    setTimeZone(zone);
    const previous = lastRead.current;
    lastRead.current = zone;
    if (zone === requiredTimeZone) {
      cancelTimer();
      setZoneBlocked(false);
      return;
    }
    if (zone === previous) return;
    cancelTimer();
    blockTimer.current = setTimeout(() => {
      blockTimer.current = null;
      setZoneBlocked(true);
    }, zoneBlockDelayMs);
  }, []);

  useEffect(() => {
    refresh();
    const timer = setInterval(refresh, zoneReadIntervalMs);
    window.addEventListener('focus', refresh);
    return () => {
      clearInterval(timer);
      window.removeEventListener('focus', refresh);
      cancelTimer();
      lastRead.current = null;
    };
  }, [refresh]);

  return { timeZone, zoneBlocked, refresh };
}
