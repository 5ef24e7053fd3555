// The width a chart fills, from a resize observer on its box. The width a chart was last drawn
// at is kept while the program runs: the HR console builds its charts afresh after every load,
// and a chart that starts at the width it had before draws at once, instead of drawing empty,
// measuring its box and drawing again.
import { useEffect, useRef, useState } from 'react';

const drawnAt = new Map<string, number>();

export function useChartWidth(name: string) {
  const box = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState(() => drawnAt.get(name) ?? 0);
  useEffect(() => {
    const element = box.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(([entry]) => {
      const next = Math.floor(entry.contentRect.width);
      if (next <= 0) return;
      drawnAt.set(name, next);
      setWidth(next);
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [name]);
  return { box, width };
}
