// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { isCalendarCategory, normalizeHolidayCategory, normalizeHolidayStatus, normalizeHolidayType } from './holidays';
import { normalizeSeverity } from './severity';
import { verifyTypeLabel } from './verify-type';

describe('verifyTypeLabel', () => {
  it.each([
    [1, 'Fingerprint', 'Fingerprint'],
    ['2', 'Face', 'Face'],
    [15, 'Face', 'Face'],
    [20, 'Fingerprint or Face', 'Fingerprint or Face'],
    [25, 'Palm', 'Palm'],
    ['manual', 'Manual By HR', 'Manual By HR'],
    [7, '7', '7'],
    ['Manual', 'Manual', 'Manual'],
    [0, '—', '0'],
    [false, '—', 'false'],
    ['', '—', '—'],
    // Names every object inherits are no verify types.
    ['constructor', 'constructor', 'constructor'],
    ['toString', 'toString', 'toString'],
    ['__proto__', '__proto__', '__proto__'],
    ['hasOwnProperty', 'hasOwnProperty', 'hasOwnProperty'],
    [null, '—', '—'],
    [undefined, '—', '—'],
  ])('%o gives %s (standard) and %s (biometric)', (value, standard, biometric) => {
    expect(verifyTypeLabel(value)).toBe(standard);
    expect(verifyTypeLabel(value, 'biometric')).toBe(biometric);
  });
});

describe('holiday normalisers', () => {
  it.each([
    [undefined, 'Public'],
    ['  Mercantile Holiday ', 'Mercantile'],
    ['COMPANY', 'Company'],
    ['company mercantile', 'Mercantile'],
    ['Bank', 'Public'],
  ])('type %o gives %s', (type, expected) => {
    expect(normalizeHolidayType(type)).toBe(expected);
  });

  it.each([
    [undefined, 'Holiday', true],
    ['', 'Holiday', true],
    ['   ', 'Holiday', true],
    [' holiday ', 'Holiday', true],
    ['Office Notice', 'Announcement', true],
    ['ANNOUNCEMENTS', 'Announcement', true],
    ['  Upcoming Event  ', 'Event', true],
    ['upcoming', 'Event', true],
    ['Poya', 'Poya', false],
    ['  Poya Day ', 'Poya Day', false],
    ['Holidays', 'Holidays', false],
  ])('category %o gives %s', (category, expected, calendar) => {
    expect(normalizeHolidayCategory(category)).toBe(expected);
    expect(isCalendarCategory(category)).toBe(calendar);
  });

  it.each([
    [undefined, 'Scheduled'],
    [' Postponed ', 'Postponed'],
    ['CANCELLED', 'Cancelled'],
    ['canceled', 'Scheduled'],
    ['postponed soon', 'Scheduled'],
  ])('status %o gives %s', (status, expected) => {
    expect(normalizeHolidayStatus(status)).toBe(expected);
  });
});

describe('normalizeSeverity', () => {
  it.each([
    ['info', 'info'],
    ['success', 'success'],
    ['warning', 'warning'],
    ['critical', 'critical'],
    ['CRITICAL', 'info'],
    ['toString', 'info'],
    [undefined, 'info'],
    [3, 'info'],
  ])('%o is shown as %s', (severity, expected) => {
    expect(normalizeSeverity(severity)).toBe(expected);
  });
});
