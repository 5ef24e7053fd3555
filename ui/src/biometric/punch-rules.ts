// Punch states derived from the order of each employee's punches, and the rows of the punch
// history dialog with HR's manual entries among them.
import type { BiometricDailySummary, BiometricPunch } from './types';

const timeOf = (value: string | null | undefined) => {
  const ms = new Date(value ?? '').getTime();
  return Number.isNaN(ms) ? Number.POSITIVE_INFINITY : ms;
};

const byPunchTime = (a: { punch_time?: string | null }, b: { punch_time?: string | null }) =>
  timeOf(a.punch_time) - timeOf(b.punch_time);

// Punch id → "0" or "1": the employee's punches that are not ignored, in time order, alternate
// check-in and check-out. Ignored punches get no state.
export function derivedPunchStates(punches: readonly BiometricPunch[]): Map<string, string> {
  const groups = new Map<string, BiometricPunch[]>();
  for (const punch of punches) {
    if (punch.is_ignored) continue;
    const group = groups.get(punch.emp_code) ?? [];
    group.push(punch);
    groups.set(punch.emp_code, group);
  }
  const states = new Map<string, string>();
  for (const group of groups.values()) {
    [...group].sort(byPunchTime).forEach((punch, index) => states.set(String(punch.id), index % 2 === 0 ? '0' : '1'));
  }
  return states;
}

export interface PunchHistoryRow extends BiometricPunch {
  is_manual: boolean;
  manual_label: string;
  adjusted_by: string;
}

const wholeMinutes = (value: string) => Math.floor(new Date(value).getTime() / 60_000);

export function punchHistoryRows(
  code: string,
  punches: readonly BiometricPunch[],
  summaries: readonly BiometricDailySummary[],
): PunchHistoryRow[] {
  const summary = summaries.find((s) => s.emp_code === code);
  const adjustedBy = summary?.adjusted_by?.name || 'HR';
  const rows: PunchHistoryRow[] = punches
    .filter((p) => p.emp_code === code)
    .map((p) => ({ ...p, is_manual: p.verify_type === 'manual', manual_label: 'Manual Checkout', adjusted_by: adjustedBy }));
  if (
    summary?.is_manually_adjusted &&
    summary.raw_first_punch &&
    summary.first_punch &&
    wholeMinutes(summary.raw_first_punch) !== wholeMinutes(summary.first_punch)
  ) {
    rows.push({
      id: `manual-checkin-${summary.id}`,
      emp_code: code,
      punch_time: summary.first_punch,
      is_manual: true,
      manual_label: 'Manual Check-in',
      adjusted_by: adjustedBy,
    });
  }
  return rows.sort(byPunchTime);
}
