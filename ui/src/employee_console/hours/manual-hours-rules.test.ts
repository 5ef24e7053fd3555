// @vitest-environment node
import { describe, expect, it } from 'vitest';
import {
  checkManualHoursForm,
  formatTime12h,
  hoursLabel,
  parseTime12h,
  toTime24h,
} from './manual-hours-rules';

describe('12-hour times', () => {
  it.each([
    ['13:05', '01:05 PM', { hour: 1, minute: 5, period: 'PM' }],
    ['00:30', '12:30 AM', { hour: 12, minute: 30, period: 'AM' }],
    ['12:00', '12:00 PM', { hour: 12, minute: 0, period: 'PM' }],
    ['09:45', '09:45 AM', { hour: 9, minute: 45, period: 'AM' }],
    ['', '', { hour: 9, minute: 0, period: 'AM' }],
    ['ab:cd', 'ab:cd', { hour: 9, minute: 0, period: 'AM' }],
  ])('%j', (time, shown, parts) => {
    expect(formatTime12h(time)).toBe(shown);
    expect(parseTime12h(time)).toEqual(parts);
  });

  it.each([
    [12, 0, 'AM', '00:00'],
    [12, 15, 'PM', '12:15'],
    [1, 30, 'PM', '13:30'],
    [11, 45, 'AM', '11:45'],
  ] as const)('toTime24h(%i, %i, %s)', (hour, minute, period, expected) => {
    expect(toTime24h(hour, minute, period)).toBe(expected);
  });
});

describe('manual hours request checks', () => {
  const today = '2026-03-11';
  const form = { date: '2026-03-10', startTime: '09:00', endTime: '17:00', reason: ' Site visit ' };
  it.each<[string, Partial<typeof form>, string | { hours: number }]>([
    ['across midnight', { startTime: '22:00', endTime: '02:00' }, { hours: 4 }],
    ['to the last minute of the day', { startTime: '00:00', endTime: '23:59' }, { hours: 23.98 }],
    ['a third of an hour', { endTime: '17:20' }, { hours: 8.33 }],
    ['equal times', { startTime: '10:00', endTime: '10:00' }, 'End time must be after start time.'],
    ['no end time', { endTime: '' }, 'Please provide both start and end time.'],
    ['a blank reason', { reason: '  ' }, 'Please provide a date and reason.'],
    ['today', { date: today }, 'Manual hours can only be requested for past dates.'],
    ['a future day', { date: '2026-03-12' }, 'Manual hours can only be requested for past dates.'],
  ])('%s', (_name, change, expected) => {
    const result = checkManualHoursForm({ ...form, ...change }, today);
    if (typeof expected === 'string') {
      expect(result).toEqual({ error: expected });
    } else {
      expect(result).toEqual({
        body: {
          date: change.date ?? form.date,
          start_time: change.startTime ?? form.startTime,
          end_time: change.endTime ?? form.endTime,
          hours: expected.hours,
          reason: 'Site visit',
        },
      });
    }
  });

  it.each([
    [8.33, '8.33 hrs'],
    [1, '1.00 hr'],
    [4, '4.00 hrs'],
  ])('label of %f hours', (hours, label) => expect(hoursLabel(hours)).toBe(label));
});
