// @vitest-environment node
import { describe, expect, it } from 'vitest';
import {
  calendarItemSchedule,
  calendarItemStyle,
  filterMonthKey,
  nextOfficeLeave,
  officeLeaveYears,
} from './calendar-rules';
import { calendarItems, officeLeavesOf } from '../kit/calendar-items';

const reply = [
  { id: 1, date: '2026-05-01', name: 'May Day', category: 'Holiday', office_leave: true },
  { id: 2, date: '2026-05-01', name: '  may day ', category: 'holiday', office_leave: false },
  { id: 3, date: '2026-05-01', name: 'May Day', category: 'Upcoming event' },
  { id: 4, date: '2026-04-13', name: 'Town hall', category: 'Notice', officeLeave: true },
  { id: 5, date: '2026-04-13', name: 'Avurudu', type: 'mercantile holiday', officeLeave: true },
  { id: 6, date: '2026-03-01', name: 'Offsite', category: 'Event', status: ' cancelled ' },
  { id: 7, date: '2026-03-02', name: 'Poya', category: 'Poya' },
];

describe('company calendar items', () => {
  const items = calendarItems(reply);

  it('keeps the first of items equal in date, name (any case, blanks) and category, sorted', () => {
    expect(items.map((i) => i.id)).toEqual([6, 7, 5, 4, 1, 3]);
  });

  it('counts only holidays flagged as office leave, in either spelling', () => {
    expect(officeLeavesOf(items).map((i) => i.id)).toEqual([5, 1]);
  });

  it.each([
    [6, 'indigo', 'Cancelled'],
    [7, 'sky', 'Completed'],
    [5, 'green', 'Scheduled'],
    [4, 'pink', 'Completed'],
    [3, 'indigo', 'Scheduled'],
  ])('item %i: colour %s, schedule %s', (id, colour, schedule) => {
    const item = items.find((i) => i.id === id)!;
    expect(calendarItemStyle(item)).toBe(colour);
    expect(calendarItemSchedule(item, '2026-04-20')).toBe(schedule);
  });

  it('gives a mercantile holiday that is no office leave its own colour', () => {
    const [item] = calendarItems([{ date: '2026-06-01', name: 'Bank day', type: 'Mercantile' }]);
    expect(calendarItemStyle(item)).toBe('orange');
  });
});

describe('office-leave filter', () => {
  it.each([
    ['this', '2026-12-15', '2026-12'],
    ['next', '2026-12-15', '2027-01'],
    ['next', '2026-01-31', '2026-02'],
  ] as const)('%s month on %s', (filter, day, expected) => {
    const [y, m, d] = day.split('-').map(Number);
    expect(filterMonthKey(filter, '2020-01', new Date(y, m - 1, d, 23, 50))).toBe(expected);
  });

  it('offers the years around now and the year of every office leave', () => {
    const leaves = calendarItems([{ date: '2029-01-01', name: 'Far', office_leave: true }]);
    expect(officeLeaveYears(leaves, new Date(2026, 5, 1))).toEqual([2025, 2026, 2027, 2029]);
  });

  it('names the first office leave on or after today, or none', () => {
    const leaves = officeLeavesOf(calendarItems(reply));
    expect(nextOfficeLeave(leaves, '2026-04-13')?.id).toBe(5);
    expect(nextOfficeLeave(leaves, '2026-05-02')).toBeNull();
  });
});
