// The size a chart of the console was last drawn at, kept while the program runs. Every load
// builds the console afresh; a chart that starts at the size it had before draws at once at its
// size, instead of drawing empty, measuring its box and drawing again. A window of another size
// measures again as before.
import { useCallback } from 'react';

export interface ChartSize {
  initialDimension: { width: number; height: number } | undefined;
  onResize: (width: number, height: number) => void;
}

const drawnAt = new Map<string, { width: number; height: number }>();

export function useChartSize(name: string): ChartSize {
  const onResize = useCallback(
    (width: number, height: number) => {
      if (width > 0 && height > 0) drawnAt.set(name, { width, height });
    },
    [name],
  );
  return { initialDimension: drawnAt.get(name), onResize };
}
