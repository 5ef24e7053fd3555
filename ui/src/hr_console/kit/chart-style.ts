// The one look of the HR console's charts in dark and light mode: dashed grid lines, axis
// colours, the tooltip box and the legend text.
import type { CSSProperties } from 'react';

export interface ChartStyle {
  grid: string;
  axis: string;
  tooltip: CSSProperties;
  legend: CSSProperties;
}

export function chartStyle(isDarkMode: boolean): ChartStyle {
  return {
    grid: isDarkMode ? '#334155' : '#e2e8f0',
    axis: isDarkMode ? '#64748b' : '#94a3b8',
    tooltip: {
      backgroundColor: isDarkMode ? '#1e293b' : '#fff',
      borderRadius: 12,
      border: isDarkMode ? '1px solid #334155' : '1px solid #e2e8f0',
    },
    legend: { fontSize: 12, fontWeight: 700 },
  };
}

export const gridDash = '3 3';
export const barTopRadius: [number, number, number, number] = [6, 6, 0, 0];
