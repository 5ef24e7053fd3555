// The rules of the views' tables: searches, the tracking alert, the edit-history marks and the
// correction bodies.
import type {
  AttendanceAdjustment,
  BiometricDailySummary,
  EmployeeMapping,
  EmployeeTrackingDay,
  TrackingSession,
} from './types';
import { formatBiometricTime } from './biometric-text';

function contains(texts: Array<string | null | undefined>, search: string): boolean {
  const needle = search.trim().toLowerCase();
  if (!needle) return true;
  return texts.some((text) => String(text ?? '').toLowerCase().includes(needle));
}

export function filterSummaries(rows: readonly BiometricDailySummary[], search: string): BiometricDailySummary[] {
  return rows.filter((row) => contains([row.emp_code, row.employee?.name, row.employee?.email], search));
}

export function filterMappings(rows: readonly EmployeeMapping[], search: string): EmployeeMapping[] {
  return rows.filter((row) =>
    contains([row.emp_code, row.biometric_name, row.employee?.name, row.employee?.email], search),
  );
}

// The pulsing "!" of a presence row: checked in without checkout on the overview date, and the
// employee's desktop tracking of that day has sessions but none running.
export function showTrackingAlert(
  row: BiometricDailySummary,
  overviewDate: string,
  trackingDays: Readonly<Record<string, EmployeeTrackingDay>>,
): boolean {
  const id = row.employee?.id;
  if (row.date !== overviewDate || id === null || id === undefined || id === '') return false;
  const day = trackingDays[String(id)];
  return (
    !!day &&
    Array.isArray(day.sessions) &&
    day.sessions.length > 0 &&
    day.has_active_session === false &&
    row.raw_exception_code === 'missing_checkout'
  );
}

export function editHistoryTooltip(row: BiometricDailySummary): string | null {
  const parts: string[] = [];
  if (row.is_manually_adjusted) parts.push('HR manually adjusted this record');
  if (row.has_ignored_punch) parts.push('One or more punches were ignored');
  return parts.length ? `${parts.join(' · ')} — click for details` : null;
}

// The correction body: the check-in only when one is given.
export function adjustBody(checkin: string, checkout: string): { checkin_time?: string; checkout_time: string } {
  return checkin ? { checkin_time: checkin, checkout_time: checkout } : { checkout_time: checkout };
}

export interface TrackingHistory {
  sessions: TrackingSession[];
  totalSeconds: number;
  lastStopped: TrackingSession | null;
}

export function trackingHistory(day: EmployeeTrackingDay | undefined): TrackingHistory {
  const sessions = [...(Array.isArray(day?.sessions) ? day.sessions : [])].sort((a, b) =>
    String(a.check_in ?? '').localeCompare(String(b.check_in ?? '')),
  );
  const totalSeconds = sessions.reduce(
    (sum, s) => sum + (typeof s.total_seconds === 'number' && Number.isFinite(s.total_seconds) ? s.total_seconds : 0),
    0,
  );
  const stopped = sessions.filter((s) => !s.is_active);
  return { sessions, totalSeconds, lastStopped: stopped.length ? stopped[stopped.length - 1] : null };
}

// "What the device recorded": the first punch and, when there was a different one, the last.
export function deviceRecordText(adjustment: AttendanceAdjustment): string {
  const firstRaw = adjustment.device_first_punch || adjustment.raw_first_punch;
  const first = formatBiometricTime(firstRaw);
  const lastRaw = adjustment.device_last_punch;
  const last = lastRaw && lastRaw !== firstRaw ? formatBiometricTime(lastRaw) : 'Not recorded';
  return `${first} → ${last}`;
}

// Stopped sessions with a checkout time, for the "Use this time" buttons.
export function stoppedSessions(sessions: readonly TrackingSession[]): TrackingSession[] {
  return sessions.filter((s) => !s.is_active && !!s.check_out);
}

export interface ConnectionChip {
  label: string;
  tone: 'green' | 'amber';
}

export function connectionChip(trusted: boolean, connected: boolean, settings: { configured?: boolean | null; last_test_status?: string | null } | null | undefined): ConnectionChip {
  const label =
    trusted && connected
      ? 'Trusted · automatic'
      : connected
        ? 'Connected for this session'
        : settings?.configured
          ? 'Configured · disconnected'
          : 'Setup required';
  return { label, tone: settings?.configured && settings.last_test_status === 'Success' ? 'green' : 'amber' };
}

export function syncButtonLabel(busy: boolean, connected: boolean): string {
  return busy ? 'Working…' : connected ? 'Sync Now' : 'Unlock to Sync';
}

export function connectButtonLabel(connected: boolean, trustThisComputer: boolean): string {
  return connected ? 'Recheck Connection' : trustThisComputer ? 'Authorize This Computer' : 'Connect This Session';
}
