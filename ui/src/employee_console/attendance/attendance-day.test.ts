// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { normalizeAttendanceDay, offersManualHours, plural } from './attendance-day';

describe('attendance day', () => {
  const snake = {
    date: '2026-03-09',
    status: 'Absent',
    status_note: 'No punches',
    first_start: '09:02 AM',
    last_stop: null,
    total_worked_seconds: 1800,
    missing_seconds: 27000,
    sessions: [{ id: 4, source: 'tracking', start_time: '09:02 AM', duration_seconds: 1800, state: 'Tracking' }],
    biometric_punches: [{ id: 2, punch_time: '2026-03-09T03:30:00Z', state: 0, verify_type: 1, terminal_sn: 'SN1' }],
  };
  const camel = {
    date: '2026-03-09',
    status: 'Absent',
    statusNote: 'No punches',
    firstStart: '09:02 AM',
    lastStop: null,
    totalWorkedSeconds: 1800,
    missingSeconds: 27000,
    sessions: [{ id: 4, source: 'tracking', startTime: '09:02 AM', durationSeconds: 1800, state: 'Tracking' }],
    biometricPunches: [{ id: 2, punchTime: '2026-03-09T03:30:00Z', state: 0, verifyType: 1, terminalSn: 'SN1' }],
  };

  it('reads camelCase and snake_case replies alike', () => {
    expect(normalizeAttendanceDay(camel)).toEqual(normalizeAttendanceDay(snake));
    expect(normalizeAttendanceDay(snake).sessions[0]).toEqual({
      id: '4',
      source: 'tracking',
      startTime: '09:02 AM',
      stopTime: null,
      durationSeconds: 1800,
      state: 'Tracking',
    });
  });

  it('takes the camelCase form first and empty lists for anything but arrays', () => {
    const day = normalizeAttendanceDay({ missingSeconds: 5, missing_seconds: 9, sessions: {}, biometric_punches: 'x' });
    expect([day.missingSeconds, day.sessions, day.biometricPunches, day.status]).toEqual([5, [], [], null]);
  });

  it.each([
    ['2026-03-09', 'Absent', 27000, true],
    ['2026-03-09', 'Leave', 27000, false],
    ['2026-03-09', 'Present', 0, false],
    ['2026-03-10', 'Absent', 27000, false],
  ])('on %s, %s with %i s missing, offers manual hours: %s', (date, status, missing, offered) => {
    const day = normalizeAttendanceDay({ ...snake, status, missing_seconds: missing });
    expect(offersManualHours(day, date, '2026-03-10')).toBe(offered);
  });

  it.each([
    [1, 'session', 's', '1 session'],
    [2, 'session', 's', '2 sessions'],
    [1, 'punch', 'es', '1 punch'],
    [0, 'punch', 'es', '0 punches'],
  ])('%i %s', (n, word, suffix, text) => expect(plural(n, word, suffix)).toBe(text));
});
