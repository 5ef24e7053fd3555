// @vitest-environment node
import { describe, expect, it } from 'vitest';
import {
  addDaysToDateKey,
  formatClockTime,
  formatLocaleDate,
  formatLongDate,
  formatRelativeTime,
  toDateKey,
} from './time';

// These run twice, with the system clock on Colombo and on UTC: every helper gives the
// organisation's calendar and clock whatever the system's zone. Colombo is UTC+05:30: 18:30 UTC
// is midnight there.
const spaces = (text: string) => text.replace(/\s/g, ' ');

it('runs on the system zone its test project sets', () => {
  expect(Intl.DateTimeFormat().resolvedOptions().timeZone).toBe(import.meta.env.TZ);
});

describe('toDateKey around midnight in Colombo', () => {
  it.each([
    ['2026-07-11T18:29:59.999Z', '2026-07-11'],
    ['2026-07-11T18:30:00.000Z', '2026-07-12'],
    ['2026-07-11T23:00:00.000Z', '2026-07-12'],
    ['2026-12-31T18:30:00.000Z', '2027-01-01'],
    ['2028-02-28T18:30:00.000Z', '2028-02-29'],
    ['0999-03-04T00:00:00.000Z', '0999-03-04'],
  ])('%s gives %s', (iso, key) => {
    expect(toDateKey(new Date(iso))).toBe(key);
  });
});

describe('formatClockTime', () => {
  it.each([
    ['2026-07-11T18:29:59Z', {}, '11:59:59 PM'],
    ['2026-07-11T18:30:00Z', {}, '12:00:00 AM'],
    ['2026-07-12T06:30:05Z', {}, '12:00:05 PM'],
    ['2026-07-12T09:05:07Z', {}, '2:35:07 PM'],
    ['2026-07-12T09:05:07Z', { includeSeconds: false }, '2:35 PM'],
  ])('%s %o gives %s', (iso, options, text) => {
    expect(spaces(formatClockTime(new Date(iso), options))).toBe(text);
  });
});

describe('formatLongDate and formatLocaleDate follow the Colombo calendar', () => {
  it.each([
    ['2026-07-11T18:29:00Z', /^Saturday,? 11 July 2026$/],
    ['2026-07-11T18:30:00Z', /^Sunday,? 12 July 2026$/],
  ])('long date of %s', (iso, pattern) => {
    expect(formatLongDate(new Date(iso))).toMatch(pattern);
  });

  it('the short date changes at 18:30 UTC', () => {
    const before = formatLocaleDate(new Date('2026-07-11T18:29:00Z'));
    const after = formatLocaleDate(new Date('2026-07-11T18:30:00Z'));
    expect(before).toMatch(/11/);
    expect(after).toMatch(/12/);
  });

  it.each(['2026-07-11T18:29:00Z', '2026-12-31T18:30:00Z', 'not a date'])(
    'the short date of %s reads as toLocaleDateString gives it',
    (iso) => {
      const date = new Date(iso);
      expect(formatLocaleDate(date)).toBe(date.toLocaleDateString(undefined, { timeZone: 'Asia/Colombo' }));
    },
  );
});

describe('addDaysToDateKey', () => {
  it.each([
    ['2026-02-28', 1, '2026-03-01'],
    ['2026-03-01', -1, '2026-02-28'],
    ['2028-02-28', 1, '2028-02-29'],
    ['2026-12-31', 1, '2027-01-01'],
    ['2026-07-12', 0, '2026-07-12'],
    ['2026-07-12', -365, '2025-07-12'],
    ['', 1, ''],
    ['2026-07', 3, '2026-07'],
    ['2026-00-10', 1, '2026-00-10'],
    ['2026-07-00', 1, '2026-07-00'],
    ['not-a-date', 1, 'not-a-date'],
  ])('%s plus %i gives %s', (key, days, expected) => {
    expect(addDaysToDateKey(key, days)).toBe(expected);
  });
});

describe('formatRelativeTime', () => {
  const now = new Date('2026-07-12T12:00:00Z');
  const ago = (seconds: number) => new Date(now.getTime() - seconds * 1000).toISOString();
  it.each([
    [undefined, 'Just now'],
    [null, 'Just now'],
    ['', 'Just now'],
    ['garbage', 'Just now'],
    [ago(59), 'Just now'],
    [ago(-3600), 'Just now'],
    [ago(60), '1m ago'],
    [ago(90), '1m ago'],
    [ago(3599), '59m ago'],
    [ago(3600), '1h ago'],
    [ago(3 * 3600), '3h ago'],
    [ago(86399), '23h ago'],
  ])('%s gives %s', (iso, text) => {
    expect(formatRelativeTime(iso, now)).toBe(text);
  });

  it('two days back gives the local short date', () => {
    const iso = ago(2 * 86400);
    expect(formatRelativeTime(iso, now)).toBe(new Date(iso).toLocaleDateString());
  });
});
