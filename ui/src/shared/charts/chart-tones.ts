// The one look of the consoles' charts in dark and light mode: the grid lines' and axes'
// colours, the tooltip box and the legend text. The axes' figures and the legend's names are
// drawn in the card's text tones (4.5:1 or more on the card), not in the series' colours: the
// orange and the purple do not stand out on both cards.
import type { ChartTones } from './CategoryChart';

export function chartTones(isDarkMode: boolean): ChartTones {
  return {
    grid: isDarkMode ? '#334155' : '#e2e8f0',
    axis: isDarkMode ? '#94a3b8' : '#475569',
    tooltip: {
      backgroundColor: isDarkMode ? '#1e293b' : '#fff',
      borderRadius: 12,
      border: isDarkMode ? '1px solid #334155' : '1px solid #e2e8f0',
    },
    legendText: isDarkMode ? '#e2e8f0' : '#1e293b',
  };
}
