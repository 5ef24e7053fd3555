// The look of a notification's severity: a border at 30 % opacity, a background at 10 % and
// text in the colour's light shade.
import type { CSSProperties } from 'react';

export type Severity = 'info' | 'success' | 'warning' | 'critical';

function tone(rgb: string, text: string): CSSProperties {
  return { borderColor: `rgba(${rgb}, 0.3)`, backgroundColor: `rgba(${rgb}, 0.1)`, color: text };
}

export const severityStyles: Readonly<Record<Severity, CSSProperties>> = {
  info: tone('14, 165, 233', '#38bdf8'), // sky
  success: tone('16, 185, 129', '#34d399'), // emerald
  warning: tone('245, 158, 11', '#fbbf24'), // amber
  critical: tone('244, 63, 94', '#fb7185'), // rose
};

// A severity the UI does not know is shown as "info".
export function normalizeSeverity(severity: unknown): Severity {
  return typeof severity === 'string' && Object.hasOwn(severityStyles, severity) ? (severity as Severity) : 'info';
}

export function severityStyle(severity: unknown): CSSProperties {
  return severityStyles[normalizeSeverity(severity)];
}
