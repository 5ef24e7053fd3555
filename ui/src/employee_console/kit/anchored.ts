// Places a popup next to its field in window coordinates, so that a dialog's scrolling body
// neither clips it nor grows with it.
import { type CSSProperties, type RefObject, useLayoutEffect, useState } from 'react';

export function anchoredStyle(field: HTMLElement | null, upward: boolean, width?: number): CSSProperties {
  if (!field) return {};
  const rect = field.getBoundingClientRect();
  const style: CSSProperties = { position: 'fixed', left: rect.left, width: width ?? rect.width };
  if (upward) style.bottom = window.innerHeight - rect.top + 6;
  else style.top = rect.bottom + 6;
  return style;
}

// The style of a popup anchored to `anchor` (the field's button), measured when it opens and on
// every window resize; `upward` decides which side it opens on.
export function useAnchoredStyle(
  anchor: RefObject<HTMLElement | null>,
  upward: (anchor: HTMLElement | null) => boolean,
  width?: number,
): { style: CSSProperties; upward: boolean } {
  const [placed, setPlaced] = useState<{ style: CSSProperties; upward: boolean }>({ style: {}, upward: false });
  useLayoutEffect(() => {
    const measure = () => {
      const up = upward(anchor.current);
      setPlaced({ style: anchoredStyle(anchor.current, up, width), upward: up });
    };
    measure();
    window.addEventListener('resize', measure);
    return () => window.removeEventListener('resize', measure);
  }, [anchor, upward, width]);
  return placed;
}
