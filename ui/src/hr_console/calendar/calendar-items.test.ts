// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { builtInPublicHolidays } from '../../shared/holidays';
import type { Holiday } from '../kit/records';
import {
  calendarFormBody,
  calendarFormErrors,
  calendarItemStatus,
  chooseCategory,
  filterCalendarItems,
  mergedCalendarItems,
  newCalendarForm,
  normalizeHoliday,
  officeLeaveOutcome,
  withOfficeLeave,
} from './calendar-items';

const stored = (fields: Partial<Holiday> & { id: number | string }): Holiday => normalizeHoliday({ date: '2026-07-20', name: 'Item', ...fields });

describe('built-in public holidays', () => {
  it('are the 26 official days of 2026, each id naming its own date', () => {
    expect(builtInPublicHolidays).toHaveLength(26);
    expect(new Set(builtInPublicHolidays.map((h) => h.id)).size).toBe(26);
    for (const holiday of builtInPublicHolidays) {
      expect(holiday.id.startsWith(`lk-${holiday.date}-`)).toBe(true);
      expect(holiday.source).toBe('Official');
    }
    expect(builtInPublicHolidays.filter((h) => h.date === '2026-05-01').map((h) => h.type)).toEqual(['Public', 'Mercantile']);
  });
});

describe('normalizeHoliday', () => {
  it.each([
    ['officeLeave is read too', { category: 'Holiday', officeLeave: true }, true],
    ['office leave only for holidays', { category: 'Upcoming event', office_leave: true }, false],
    ['no category is a holiday', { office_leave: true }, true],
  ])('%s', (_name, fields, officeLeave) => {
    expect(stored({ id: 1, ...fields }).office_leave).toBe(officeLeave);
  });
});

describe('mergedCalendarItems', () => {
  it('lends a stored copy of a built-in holiday its office leave and description instead of listing it twice', () => {
    const items = mergedCalendarItems([stored({ id: 7, date: '2026-05-01', name: '  vesak full moon POYA day ', category: 'Holiday', office_leave: true, description: 'Office closed' })]);
    const vesak = items.filter((item) => item.date === '2026-05-01');
    expect(vesak.map((item) => item.name)).toEqual(["May Day (International Workers' Day)", 'Vesak Full Moon Poya Day']);
    const row = vesak.find((item) => item.name === 'Vesak Full Moon Poya Day')!;
    expect(row).toMatchObject({ source: 'Official', office_leave: true, description: 'Office closed', persistedId: 7, type: 'Public' });
    expect(items).toHaveLength(26);
  });

  it('merges stored copies of one key (later fields win, office leave from either) and keeps company items apart, by date then name', () => {
    const items = mergedCalendarItems([
      stored({ id: 1, date: '2026-02-04', name: 'Independence Day', office_leave: true, description: 'Flag' }),
      stored({ id: 2, date: '2026-02-04', name: 'independence day', office_leave: false, description: '' }),
      stored({ id: 3, date: '2026-01-02', name: 'B', category: 'Announcement' }),
      stored({ id: 4, date: '2026-01-02', name: 'A', category: 'Event', source: 'HR' }),
    ]);
    expect(items.find((item) => item.date === '2026-02-04')).toMatchObject({ office_leave: true, description: 'Flag', persistedId: 2 });
    expect(items.slice(0, 3).map((item) => [item.name, item.source])).toEqual([
      ['A', 'HR'],
      ['B', 'Company'],
      ['Duruthu Full Moon Poya Day', 'Official'],
    ]);
  });
});

describe('calendarItemStatus', () => {
  const today = '2026-07-12';
  it.each([
    ['a past announcement is completed', { category: 'Announcement', date: '2026-07-11' }, 'Completed'],
    ['a postponed past announcement stays postponed', { category: 'Announcement', date: '2026-07-11', status: 'postponed' }, 'Postponed'],
    ['a past holiday is never completed', { category: 'Holiday', date: '2026-01-03' }, 'Scheduled'],
    ['today is not past', { category: 'Event', date: today }, 'Scheduled'],
  ])('%s', (_name, fields, status) => {
    const [item] = mergedCalendarItems([stored({ id: 1, name: 'Zeta', ...fields })]).filter((i) => i.name === 'Zeta');
    expect(calendarItemStatus(item, today)).toBe(status);
  });

  it('filters by the shown status, the category, a month prefix and text in name or description', () => {
    const items = mergedCalendarItems([stored({ id: 1, name: 'Town hall', category: 'Announcement', date: '2026-07-01', description: 'Main hall' })]);
    const base = { search: '', month: 'All', category: 'All', status: 'All' };
    expect(filterCalendarItems(items, { ...base, search: ' MAIN ' }, '2026-07-12').map((i) => i.name)).toEqual(['Town hall']);
    expect(filterCalendarItems(items, { ...base, status: 'Completed' }, '2026-07-12').map((i) => i.name)).toEqual(['Town hall']);
    expect(filterCalendarItems(items, { ...base, month: '2026-12', category: 'Holiday' }, '2026-07-12').map((i) => i.date)).toEqual(['2026-12-23', '2026-12-25']);
  });
});

describe('the item dialog', () => {
  it.each([
    ['nothing filled', newCalendarForm(), 'Holiday', { date: 'Please select a date.', name: 'Please enter a holiday name.' }],
    ['"Other" with a blank category', { ...newCalendarForm(), date: '2026-07-01', name: 'Training', category: '   ' }, 'Other', { category: 'Please enter a category name.' }],
    ['complete', { ...newCalendarForm(), date: '2026-07-01', name: 'Training' }, 'Holiday', {}],
  ] as const)('%s', (_name, form, chooser, errors) => {
    expect(calendarFormErrors(form, chooser)).toEqual(errors);
  });

  it('sends holidays as scheduled, office leave only for holidays, the own category trimmed', () => {
    const holiday = calendarFormBody({ ...newCalendarForm(), date: '2026-07-01', name: 'Founders Day', office_leave: true, status: 'Cancelled' }, 'Holiday');
    expect(holiday).toMatchObject({ category: 'Holiday', status: 'Scheduled', office_leave: true, type: 'Public' });
    const own = calendarFormBody({ ...chooseCategory({ ...newCalendarForm(), office_leave: true }, 'Other'), category: ' Training ', date: '2026-07-01', name: 'X' }, 'Other');
    expect(own).toMatchObject({ category: 'Training', office_leave: false, type: 'Company', status: 'Scheduled' });
  });
});

describe('the office-leave switch', () => {
  it.each([
    ['a refusal gives the backend\'s text', { ok: false, status: 409, body: { detail: 'Locked' } }, true, { ok: false, reason: 'Locked' }],
    ['a refusal without JSON gives the status', { ok: false, status: 502, body: undefined }, true, { ok: false, reason: 'Server returned 502.' }],
    ['a success without office_leave fails', { ok: true, status: 200, body: { id: 4 } }, true, { ok: false, reason: 'The server response did not include office_leave.' }],
    ['another value stored fails', { ok: true, status: 200, body: { id: 4, office_leave: false } }, true, { ok: false, reason: 'Server saved Working Day instead.' }],
    ['the stored item', { ok: true, status: 201, body: { id: 4, officeLeave: true, name: 'Vesak' } }, true, { ok: true, stored: { id: 4, officeLeave: true, office_leave: true, name: 'Vesak' } }],
    ['a value without an id is taken as it is', { ok: true, status: 200, body: { office_leave: true } }, true, { ok: true, stored: null }],
  ])('%s', (_name, reply, wanted, outcome) => {
    expect(officeLeaveOutcome(reply, wanted)).toEqual(outcome);
  });

  it('changes the stored item of the same key at once, or adds one under the list id', () => {
    const [row] = mergedCalendarItems([]).filter((item) => item.date === '2026-12-25');
    const added = withOfficeLeave([], row, 'pending-2026-12-25|christmas day', true);
    expect(added).toEqual([expect.objectContaining({ id: 'pending-2026-12-25|christmas day', date: '2026-12-25', name: 'Christmas Day', office_leave: true, source: 'Company' })]);
    const changed = withOfficeLeave([stored({ id: 9, date: '2026-12-25', name: 'CHRISTMAS DAY', office_leave: true })], row, 9, false);
    expect(changed).toEqual([expect.objectContaining({ id: 9, office_leave: false, name: 'Christmas Day' })]);
  });
});
