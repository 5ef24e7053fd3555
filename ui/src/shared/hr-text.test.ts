// @vitest-environment node
import { describe, expect, it } from 'vitest';
import {
  apiErrorText,
  chartColorFor,
  chartColors,
  employmentStatusDateText,
  employmentStatusLabel,
  formatHoursMinutes,
  formatShortDate,
  initialsColorOn,
  monthGrid,
  personInitials,
  profileImageUrl,
  roleLabel,
  screenshotImageUrl,
  shortDisplayName,
} from './hr-text';

describe('formatHoursMinutes', () => {
  it.each([
    [3725, '1h 02m'],
    [-30, '0h 00m'],
    ['3600', '0h 00m'],
    [Number.NaN, '0h 00m'],
    [undefined, '0h 00m'],
    [59, '0h 00m'],
    [60, '0h 01m'],
    [36000 + 59 * 60 + 59, '10h 59m'],
    [200 * 3600, '200h 00m'],
  ])('%s seconds read %s', (seconds, text) => expect(formatHoursMinutes(seconds)).toBe(text));
});

describe('roleLabel', () => {
  it.each([
    ['hr_manager', 'Hr Manager'],
    ['lead-data_analyst', 'Lead Data Analyst'],
    ['', 'Employee'],
    [null, 'Employee'],
    ['  senior   DEVELOPER ', 'Senior Developer'],
    ['qa__--lead', 'Qa Lead'],
  ])('%j reads %j', (role, text) => expect(roleLabel(role)).toBe(text));
});

describe('shortDisplayName and personInitials', () => {
  it.each([
    ['Nimal Perera', 'NIMAL PERERA', 'NP'],
    ['W. A. Kasun Chathuranga Fernando', 'CHATHURANGA FERNANDO', 'WA'],
    ['madonna', 'MADONNA', 'M'],
    ['   ', 'Unnamed Employee', ''],
    [undefined, 'Unnamed Employee', ''],
    ['Saman   Kumara  Silva', 'KUMARA SILVA', 'SK'],
    ['  ånna\tbell ', 'ÅNNA BELL', 'ÅB'],
  ])('%j gives %j and %j', (name, short, initials) => {
    expect(shortDisplayName(name)).toBe(short);
    expect(personInitials(name)).toBe(initials);
  });
});

describe('apiErrorText', () => {
  it.each([
    [{ detail: 'Email already registered' }, 'Email already registered'],
    [{ message: 'Only a message' }, 'Only a message'],
    [{ detail: 'Detail wins', message: 'not this' }, 'Detail wins'],
    [{}, 'fallback'],
    [null, 'fallback'],
    ['not an object', 'fallback'],
    [
      {
        detail: [
          { loc: ['body', 'email'], msg: 'field required', type: 'missing' },
          { loc: ['body', 'salary'], msg: 'must be positive' },
        ],
      },
      'body.email: field required; body.salary: must be positive',
    ],
    [{ detail: ['plain text', { msg: 'no place' }, { loc: ['q'] }] }, 'plain text; no place; q: {"loc":["q"]}'],
    [{ detail: { message: 'inner message' } }, 'inner message'],
    [{ detail: { msg: 'inner msg' } }, 'inner msg'],
    [{ detail: { code: 7 } }, '{"code":7}'],
    [{ detail: 404 }, '404'],
    [{ detail: false }, 'false'],
  ])('%j reads %j', (reply, text) => expect(apiErrorText(reply, 'fallback')).toBe(text));
});

describe('employment status', () => {
  it.each([
    ['active', 'Active'],
    ['notice_period', 'Serving Notice Period'],
    ['left_company', 'Separated'],
    ['terminated', 'Terminated'],
    ['on_holiday', 'Active'],
    [undefined, 'Active'],
  ])('%j is labelled %j', (status, label) => expect(employmentStatusLabel(status)).toBe(label));

  it.each([
    [{ employment_status: 'notice_period', notice_period_start_date: '2026-11-01', notice_period_end_date: '2026-12-31' }, '2026-11-01 – 2026-12-31'],
    [{ employment_status: 'notice_period', notice_period_start_date: '2026-11-01' }, ''],
    [{ employment_status: 'left_company', separation_date: '2026-10-15', termination_date: '2026-01-01' }, '2026-10-15'],
    [{ employment_status: 'left_company' }, ''],
    [{ employment_status: 'terminated', termination_date: '2026-09-30' }, '2026-09-30'],
    [{ employment_status: 'active', separation_date: '2026-10-15' }, ''],
    [null, ''],
  ])('%j gives %j', (record, text) => expect(employmentStatusDateText(record)).toBe(text));
});

describe('formatShortDate', () => {
  it.each([
    ['2026-03-05', '05 Mar 2026'],
    // A date of birth is a calendar day in every zone, the night of the first included.
    ['1990-01-01', '01 Jan 1990'],
    ['2026-12-31', '31 Dec 2026'],
    // Instants are read in the organisation's zone: 18:30 UTC is already the next day there.
    ['2026-12-16T18:30:00Z', '17 Dec 2026'],
    ['2026-12-16T18:29:59Z', '16 Dec 2026'],
    ['', 'Not available'],
    [null, 'Not available'],
    ['next week', 'next week'],
    ['2026-02-30', '2026-02-30'],
  ])('%j reads %j', (text, shown) => expect(formatShortDate(text)).toBe(shown));
});

describe('image addresses', () => {
  const base = 'http://backend.test:8000';
  it.each([
    ['https://media.example/p.png', 'https://media.example/p.png', 'https://media.example/p.png'],
    ['http://backend.test:8000/static/a.png', 'http://backend.test:8000/static/a.png', 'http://backend.test:8000/static/a.png'],
    ['http://elsewhere.example/a.png', null, null],
    ['/static/shots/1.jpg', `${base}/static/shots/1.jpg`, `${base}/static/shots/1.jpg`],
    ['uploads/me.png', `${base}/uploads/me.png`, null],
    ['/uploads/me.png', `${base}/uploads/me.png`, null],
    ['file:///home/me/shot.png', `${base}/file:///home/me/shot.png`, null],
    ['', null, null],
    [null, null, null],
  ])('%j: profile %j, screenshot %j', (value, profile, shot) => {
    expect(profileImageUrl(value, base)).toBe(profile);
    expect(screenshotImageUrl(value, base)).toBe(shot);
  });
});

describe('chartColorFor', () => {
  it.each([
    [1, '#7A007E'],
    [2, '#F39200'],
    [8, '#65A30D'],
    [9, '#7A007E'],
    [0, '#65A30D'],
    [-1, '#0891B2'],
    [-7, '#7A007E'],
    [Number.NaN, '#65A30D'],
  ])('id %s has %s', (id, colour) => expect(chartColorFor(id)).toBe(colour));
});

describe('initialsColorOn', () => {
  // WCAG contrast of two #rrggbb colours.
  const luminance = (hex: string) => {
    const [r, g, b] = [1, 3, 5].map((at) => {
      const value = parseInt(hex.slice(at, at + 2), 16) / 255;
      return value <= 0.03928 ? value / 12.92 : ((value + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const contrast = (a: string, b: string) => {
    const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (light + 0.05) / (dark + 0.05);
  };

  it.each([
    ['#7A007E', '#ffffff'],
    ['#F39200', '#111827'],
    ['#DC2626', '#ffffff'],
    ['#65A30D', '#111827'],
  ])('initials on %s are %s', (background, text) => expect(initialsColorOn(background)).toBe(text));

  it.each(chartColors.map((colour) => [colour]))('initials on %s stand out by 4.5:1 or more', (background) => {
    expect(contrast(background, initialsColorOn(background))).toBeGreaterThanOrEqual(4.5);
  });
});

describe('monthGrid', () => {
  const days = (cells: Array<Date | null>) => cells.map((cell) => (cell ? cell.getDate() : 0));
  it.each([
    // December 2026 begins on a Tuesday; February 2026 on a Sunday; February 2028 has 29 days.
    [new Date(2026, 11, 16), 2, 31],
    [new Date(2026, 1, 10), 0, 28],
    [new Date(2028, 1, 29), 2, 29],
    [new Date(2026, 7, 31, 23, 59), 6, 31],
  ])('%s: %i empty cells then %i days', (date, lead, count) => {
    const cells = monthGrid(date);
    expect(cells.length).toBe(lead + count);
    expect(days(cells.slice(0, lead))).toEqual(Array(lead).fill(0));
    expect(days(cells.slice(lead))).toEqual(Array.from({ length: count }, (_, i) => i + 1));
    expect(cells[lead]?.getMonth()).toBe(date.getMonth());
  });
});
