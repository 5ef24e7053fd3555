// @vitest-environment node
import { describe, expect, it } from 'vitest';
import {
  appBadgeColors,
  appBadgeInitials,
  avatarInitial,
  calendarDayKey,
  formatDuration,
  formatHms,
  formatIdleDuration,
  greetingName,
  parseDateKey,
} from './console-format';

describe('duration texts', () => {
  it.each([
    [0, '0s', '00:00:00', '0s'],
    [59, '59s', '00:00:59', '59s'],
    [60, '1m 0s', '00:01:00', '1m 0s'],
    [3599, '59m 59s', '00:59:59', '59m 59s'],
    [3600, '1h 0m', '01:00:00', '60m 0s'],
    [3725, '1h 2m', '01:02:05', '62m 5s'],
    [360000, '100h 0m', '100:00:00', '6000m 0s'],
  ])('%i s', (seconds, duration, hms, idle) => {
    expect(formatDuration(seconds)).toBe(duration);
    expect(formatHms(seconds)).toBe(hms);
    expect(formatIdleDuration(seconds)).toBe(idle);
  });
});

describe('greetingName', () => {
  it.each([
    ['  Ana   Maria\tSilva  ', 'Maria Silva'],
    ['Nimal', 'Nimal'],
    ['', 'Employee'],
    ['   ', 'Employee'],
    [undefined, 'Employee'],
  ])('%j', (name, expected) => expect(greetingName(name)).toBe(expected));
});

describe('application badges', () => {
  it.each([
    ['Google Chrome Browser', 'GC'],
    ['chrome.exe', 'CH'],
    ['7zip', '7Z'],
    ['code', 'CO'],
    ['Visual Studio Code', 'VS'],
  ])('initials of %s', (name, expected) => expect(appBadgeInitials(name)).toBe(expected));

  it.each([
    ['', '#7C3AED'],
    ['a', '#0369A1'],
    ['Slack', '#7C3AED'],
    ['firefox', '#65A30D'],
    ['Microsoft Teams Classic (work or school)', '#65A30D'],
  ])('colour of %j', (name, text) => expect(appBadgeColors(name).text).toBe(text));
});

describe('date keys', () => {
  it.each([
    ['2026-07-12', new Date(2026, 6, 12)],
    ['2026-02-30', new Date(2026, 2, 2)],
    ['', null],
    ['2026-07', null],
    ['2026-00-10', null],
    ['abcd-07-12', null],
  ])('parseDateKey(%j)', (key, expected) => expect(parseDateKey(key)).toEqual(expected));

  it('calendarDayKey gives the day itself', () => {
    expect(calendarDayKey(2026, 0, 1)).toBe('2026-01-01');
    expect(calendarDayKey(2026, 11, 31)).toBe('2026-12-31');
    expect(calendarDayKey(2024, 1, 29)).toBe('2024-02-29');
  });
});

describe('avatarInitial', () => {
  it.each([
    ['nimal perera', 'n'],
    ['Nimal Perera', 'N'],
    ['  ishara', 'i'],
    ['élodie', 'é'],
    ['', 'U'],
    ['   ', 'U'],
    [null, 'U'],
    [undefined, 'U'],
  ])('%o gives %s', (name, initial) => expect(avatarInitial(name)).toBe(initial));
});
