// Texts and marks that follow the clock: the header's date and time, the greeting's long date and
// the pulsing live dots. Each is a leaf on the shared second tick that changes its own node, so a
// tick renders nothing of the console, and the web view draws one frame a second for all of them.
import { useMemo, useRef } from 'react';
import { HeaderClockText, LongDateText } from '../../shared/ClockTexts';
import { type Subscribe, useLiveNode } from '../../shared/LiveText';
import { everySecond } from '../../shared/ticker';

export function HeaderClock() {
  return <HeaderClockText className="ec-clock" aria-label="Clock" />;
}

export function TodayLongDate() {
  return (
    <div className="ec-muted">
      <LongDateText />
    </div>
  );
}

// Puts `className` on the element on every other tick while `on`; off, the element goes without it.
function useAlternating<E extends HTMLElement>(on: boolean, className: string) {
  const ticks = useRef(0);
  const subscribe = useMemo<Subscribe | null>(
    () =>
      on
        ? (changed) =>
            everySecond(() => {
              ticks.current += 1;
              changed();
            })
        : null,
    [on],
  );
  return useLiveNode<E>(subscribe, (element) => {
    element.classList.toggle(className, on && ticks.current % 2 === 1);
  });
}

// A dot, pulsing (bright and dim on alternate seconds) while `live`.
export function LiveDot({ live }: { live: boolean }) {
  const ref = useAlternating<HTMLSpanElement>(live, 'ec-dim');
  return <span ref={ref} className={`ec-dot ${live ? 'ec-live' : ''}`} aria-hidden="true" />;
}

// A mark that bounces (up and down on alternate seconds).
export function BouncingMark({ children }: { children: string }) {
  const ref = useAlternating<HTMLSpanElement>(true, 'ec-up');
  return (
    <span ref={ref} className="ec-bounce">
      {children}
    </span>
  );
}
