import { describe, expect, it } from 'vitest';
import { fillWorkedHours, totalHours } from '../analytics/worked-hours';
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

describe('worked-hours chart', () => {
  it('lays the week on seven days, later rows replacing earlier ones', () => {
    const points = fillWorkedHours('week', [
      { name: 'Mon', hours: 2 },
      { name: 'Wed', hours: '3.5' },
      { name: 'Mon', hours: 7.25 },
      { name: 'Funday', hours: 9 },
    ]);
    expect(points.map((p) => p.hours)).toEqual([7.25, 0, 3.5, 0, 0, 0, 0]);
    expect(totalHours(points)).toBe(10.75);
  });

  it.each([
    ['2024-02-10T04:00:00Z', 29],
    ['2026-02-10T04:00:00Z', 28],
    ['2026-01-31T19:00:00Z', 28], // already 1 February in Colombo
  ])('the month of %s has %i bars', (now, bars) => {
    expect(fillWorkedHours('month', [{ name: '3', hours: 1 }], new Date(now))).toHaveLength(bars);
  });

  it('shows the day period as the backend returns it', () => {
    const rows = [{ name: '09:00', hours: 0.5 }, { name: '10:00', hours: 1 }];
    expect(fillWorkedHours('day', rows)).toEqual(rows);
  });

  it('names every month of the year', () => {
    const points = fillWorkedHours('year', [{ name: 'Dec', hours: 100 }, { name: 'Jan', hours: null }]);
    expect(points.map((p) => p.name).join(' ')).toBe('Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec');
    expect(points[11].hours).toBe(100);
    expect(points[0].hours).toBe(0);
  });
});
