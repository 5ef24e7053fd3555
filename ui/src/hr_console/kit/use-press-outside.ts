// Closes a pop-up on a press of the pointer outside the given elements, while it is open.
import { useEffect, useRef, type RefObject } from 'react';

export function usePressOutside(refs: Array<RefObject<HTMLElement | null>>, onOutside: () => void, active: boolean) {
  const inside = useRef(refs);
  inside.current = refs;
  useEffect(() => {
    if (!active) return undefined;
    const onPress = (event: MouseEvent) => {
      const target = event.target as Node | null;
      if (target && inside.current.some((ref) => ref.current?.contains(target))) return;
      onOutside();
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, [active, onOutside]);
}
