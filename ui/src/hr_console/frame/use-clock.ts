// The current time, renewed every second while the component showing it is mounted. Only the
// parts that show the time use it, so the tick never redraws the whole console.
import { useEffect, useState } from 'react';

export function useClock(): Date {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    const timer = setInterval(() => setNow(new Date()), 1000);
    return () => clearInterval(timer);
  }, []);
  return now;
}
