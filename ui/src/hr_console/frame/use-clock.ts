// The current time, renewed on the page's second tick while the component showing it is mounted.
// Only the parts that show the time use it, so the tick never redraws the whole console, and all
// of them change in the same frame.
import { useEffect, useState } from 'react';
import { everySecond } from '../../shared/ticker';

export function useClock(): Date {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => everySecond(() => setNow(new Date())), []);
  return now;
}
