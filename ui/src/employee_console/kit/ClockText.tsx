// Texts and marks that follow the clock: the header's date and time, the greeting's long date and
// the pulsing live dots. All render on the shared second tick, so the rest of the console does
// not, and the web view draws one frame a second for all of them.
import { useEffect, useState } from 'react';
import { FreshText } from '../../shared/FreshText';
import { formatClockTime, formatLocaleDate, formatLongDate } from '../../shared/time';
import { everySecond } from '../../shared/ticker';

function useNow(): Date {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => everySecond(() => setNow(new Date())), []);
  return now;
}

export function HeaderClock() {
  const now = useNow();
  return (
    <span className="ec-clock" aria-label="Clock">
      <FreshText text={`${formatLocaleDate(now)} • ${formatClockTime(now, { includeSeconds: true })}`} />
    </span>
  );
}

export function TodayLongDate() {
  return <div className="ec-muted">{formatLongDate(useNow())}</div>;
}

// A dot, pulsing (bright and dim on alternate seconds) while `live`.
export function LiveDot({ live }: { live: boolean }) {
  const [dim, setDim] = useState(false);
  useEffect(() => {
    if (!live) return;
    return everySecond(() => setDim((value) => !value));
  }, [live]);
  return <span className={`ec-dot ${live ? 'ec-live' : ''} ${live && dim ? 'ec-dim' : ''}`} aria-hidden="true" />;
}

// A mark that bounces (up and down on alternate seconds).
export function BouncingMark({ children }: { children: string }) {
  const [up, setUp] = useState(false);
  useEffect(() => everySecond(() => setUp((value) => !value)), []);
  return <span className={`ec-bounce ${up ? 'ec-up' : ''}`}>{children}</span>;
}
