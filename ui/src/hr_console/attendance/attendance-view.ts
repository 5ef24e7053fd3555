// The Attendance tab's employee choice and the texts and colours of the day it shows.
import type { AttendanceSession, BiometricPunch } from '../../shared/attendance-records';
import { shortDisplayName } from '../../shared/hr-text';
import { formatClockTime } from '../../shared/time';
import type { EmployeeRecord } from '../kit/types';

// The search of the tab's employee select: name, short name, role, id, and the e-mail's part
// before the at sign, or the whole e-mail when the search text holds an at sign.
export function attendanceEmployeeMatches(employee: EmployeeRecord, search: string): boolean {
  const query = search.trim().toLowerCase();
  if (!query) return true;
  const email = employee.email ?? '';
  const emailPart = query.includes('@') ? email : email.split('@')[0];
  return [employee.name ?? '', shortDisplayName(employee.name), employee.role ?? '', String(employee.id), emailPart].some((value) =>
    value.toLowerCase().includes(query),
  );
}

// The choices of the select: the matching employees, and the selected one at the end when the
// search hides it, so the current choice stays visible.
export function attendanceChoices(employees: EmployeeRecord[], search: string, selectedId: number): EmployeeRecord[] {
  const matching = employees.filter((e) => attendanceEmployeeMatches(e, search));
  const selected = selectedId ? employees.find((e) => e.id === selectedId) : undefined;
  return selected && !matching.includes(selected) ? [...matching, selected] : matching;
}

export type ChipTone = 'emerald' | 'violet' | 'blue' | 'rose' | 'slate';

const statusTones: Record<string, ChipTone> = { Present: 'emerald', Manual: 'violet', Leave: 'blue', Absent: 'rose' };
const stateTones: Record<string, ChipTone> = { Tracking: 'emerald', Manual: 'violet' };

export const statusTone = (status: string | null): ChipTone => (status && statusTones[status]) || 'slate';
export const sessionStateTone = (state: string): ChipTone => stateTones[state] ?? 'slate';

export function stopTrackText(session: AttendanceSession): string {
  if (session.stopTime) return session.stopTime;
  return session.state === 'Tracking' ? 'Active' : '—';
}

export const terminalText = (punch: BiometricPunch) => punch.terminalAlias || punch.terminalSn || '—';

export const punchCountText = (count: number) => `${count} ${count === 1 ? 'punch' : 'punches'}`;

// The punch's clock time without seconds; a time that does not read as a moment is shown as it
// comes.
export function punchTimeText(punch: BiometricPunch): string {
  const moment = new Date(punch.punchTime);
  return punch.punchTime && !Number.isNaN(moment.getTime()) ? formatClockTime(moment, { includeSeconds: false }) : punch.punchTime || '—';
}
