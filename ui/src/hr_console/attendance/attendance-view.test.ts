// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { normalizeAttendanceDay } from '../../shared/attendance-records';
import type { EmployeeRecord } from '../kit/types';
import {
  attendanceChoices,
  attendanceEmployeeMatches,
  punchCountText,
  punchTimeText,
  sessionStateTone,
  statusTone,
  stopTrackText,
  terminalText,
} from './attendance-view';

const employees: EmployeeRecord[] = [
  { id: 3, name: 'Nimal Kumara Perera', email: 'nimal@veraro.test', role: 'Developer' },
  { id: 12, name: 'Kamala Silva', email: 'kamala.silva@acme.lk', role: 'QA Engineer' },
];

describe('attendance employee choice', () => {
  it.each([
    ['', [3, 12]],
    ['kumara perera', [3]],
    ['QA', [12]],
    ['12', [12]],
    ['nimal', [3]],
    // Without an at sign only the part before it counts, so a domain finds nobody by e-mail.
    ['veraro', []],
    ['acme', []],
    ['@acme.lk', [12]],
    ['nimal@veraro.test', [3]],
  ])('search %j', (search, ids) => {
    expect(employees.filter((e) => attendanceEmployeeMatches(e, search)).map((e) => e.id)).toEqual(ids);
  });

  it('keeps the selected employee at the end when the search hides it', () => {
    expect(attendanceChoices(employees, 'kamala', 3).map((e) => e.id)).toEqual([12, 3]);
    expect(attendanceChoices(employees, 'kamala', 12).map((e) => e.id)).toEqual([12]);
    expect(attendanceChoices(employees, 'kamala', 0).map((e) => e.id)).toEqual([12]);
  });
});

describe('attendance day texts', () => {
  const day = normalizeAttendanceDay({
    sessions: [
      { id: 1, state: 'Tracking', start_time: '09:00 AM' },
      { id: 2, state: 'Completed', start_time: '09:00 AM' },
      { id: 3, state: 'Manual', stop_time: '05:00 PM' },
    ],
    biometric_punches: [
      { id: 1, punch_time: '2026-03-09T03:30:00Z', terminal_alias: 'Main Entrance', terminal_sn: 'SN1' },
      { id: 2, punch_time: 'not a time', terminal_sn: 'SN1' },
      { id: 3 },
    ],
  });

  it('stop times: the time, "Active" for a running session, else "—"', () => {
    expect(day.sessions.map(stopTrackText)).toEqual(['Active', '—', '05:00 PM']);
  });

  it('punch times in the zone without seconds, and the terminal from alias to serial to "—"', () => {
    expect(day.biometricPunches.map(punchTimeText)).toEqual(['9:00 AM', 'not a time', '—']);
    expect(day.biometricPunches.map(terminalText)).toEqual(['Main Entrance', 'SN1', '—']);
  });

  it.each([
    [0, '0 punches'],
    [1, '1 punch'],
    [2, '2 punches'],
  ])('%i punches read %j', (n, text) => expect(punchCountText(n)).toBe(text));

  it('colours of statuses and states, unknown ones neutral', () => {
    expect(['Present', 'Manual', 'Leave', 'Absent', 'Weekend', null].map(statusTone)).toEqual([
      'emerald',
      'violet',
      'blue',
      'rose',
      'slate',
      'slate',
    ]);
    expect(['Tracking', 'Manual', 'Completed'].map(sessionStateTone)).toEqual(['emerald', 'violet', 'slate']);
  });
});
