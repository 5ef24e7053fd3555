// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { normalizeAttendanceDay } from './attendance-records';

describe('attendance day normaliser', () => {
  // [field of the normalised day, snake_case reply, camelCase reply (or null), expected, default]
  const table: Array<[string, Record<string, unknown>, Record<string, unknown> | null, unknown, unknown]> = [
    ['date', { date: '2026-03-09' }, null, '2026-03-09', ''],
    ['employeeId', { employee_id: 7 }, { employeeId: 7 }, 7, 0],
    ['employeeName', { employee_name: 'Nimal Perera' }, { employeeName: 'Nimal Perera' }, 'Nimal Perera', ''],
    ['status', { status: 'Present' }, null, 'Present', null],
    ['statusNote', { status_note: 'Approved leave' }, { statusNote: 'Approved leave' }, 'Approved leave', null],
    ['firstStart', { first_start: '08:58 AM' }, { firstStart: '08:58 AM' }, '08:58 AM', null],
    ['lastStop', { last_stop: '05:12 PM' }, { lastStop: '05:12 PM' }, '05:12 PM', null],
    ['totalWorkedSeconds', { total_worked_seconds: 27000 }, { totalWorkedSeconds: 27000 }, 27000, 0],
    ['missingSeconds', { missing_seconds: 1800 }, { missingSeconds: 1800 }, 1800, 0],
    ['requiredSeconds', { required_seconds: 28800 }, { requiredSeconds: 28800 }, 28800, 0],
  ];

  it.each(table)('%s: read from snake_case, camelCase, and defaulted', (name, snake, camel, expected, fallback) => {
    const key = name as keyof ReturnType<typeof normalizeAttendanceDay>;
    expect(normalizeAttendanceDay(snake)[key]).toEqual(expected);
    if (camel) expect(normalizeAttendanceDay(camel)[key]).toEqual(expected);
    expect(normalizeAttendanceDay({})[key]).toEqual(fallback);
  });

  it('prefers the camelCase spelling when both are present', () => {
    const day = normalizeAttendanceDay({ missingSeconds: 5, missing_seconds: 9, employeeName: 'A', employee_name: 'B' });
    expect([day.missingSeconds, day.employeeName]).toEqual([5, 'A']);
  });

  it.each([
    ['missing', undefined],
    ['an object', { id: 1 }],
    ['a text', 'sessions'],
    ['null', null],
  ])('sessions and punches that are %s read as empty lists', (_what, value) => {
    const day = normalizeAttendanceDay({ sessions: value, biometric_punches: value });
    expect([day.sessions, day.biometricPunches]).toEqual([[], []]);
  });

  it('reads sessions and punches in either spelling, with their defaults', () => {
    const day = normalizeAttendanceDay({
      sessions: [
        { id: 4, source: 'Desktop Agent', start_time: '09:02 AM', duration_seconds: 1800, state: 'Tracking' },
        { id: 'manual-2', source: 'Manual Request', startTime: '01:00 PM', stopTime: '02:00 PM', durationSeconds: 3600, state: 'Manual' },
      ],
      biometricPunches: [
        { id: 2, punch_time: '2026-03-09T03:30:00Z', state: 0, verify_type: 1, terminal_sn: 'SN1' },
        { id: 3, punchTime: '2026-03-09T12:00:00Z', state: 'out', verifyType: 'manual', terminalAlias: 'Front door' },
        {},
      ],
    });
    expect(day.sessions).toEqual([
      { id: '4', source: 'Desktop Agent', startTime: '09:02 AM', stopTime: null, durationSeconds: 1800, state: 'Tracking' },
      { id: 'manual-2', source: 'Manual Request', startTime: '01:00 PM', stopTime: '02:00 PM', durationSeconds: 3600, state: 'Manual' },
    ]);
    expect(day.biometricPunches).toEqual([
      { id: 2, punchTime: '2026-03-09T03:30:00Z', state: 0, verifyType: 1, terminalSn: 'SN1', terminalAlias: null },
      { id: 3, punchTime: '2026-03-09T12:00:00Z', state: 'out', verifyType: 'manual', terminalSn: null, terminalAlias: 'Front door' },
      { id: 0, punchTime: '', state: undefined, verifyType: null, terminalSn: null, terminalAlias: null },
    ]);
  });

  it.each([
    ['a numeric text', '3600', 3600],
    ['not a number', 'soon', 0],
    ['null', null, 0],
  ])('a worked time that is %s reads as %i', (_what, value, seconds) => {
    expect(normalizeAttendanceDay({ total_worked_seconds: value }).totalWorkedSeconds).toBe(seconds);
  });

  it('reads a reply that is not an object as an empty day', () => {
    expect(normalizeAttendanceDay('oops')).toEqual(normalizeAttendanceDay({}));
  });
});
