// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { yearRange } from './CalendarPopup';
import { floatingPanelPosition } from './DatePicker';
import { isValidEmail, isValidNic, isValidPhone, nicCharacters, phoneDigits } from './employee-input';

describe('employee input shaping and checks', () => {
  it.each([
    ['077-123 4567', '0771234567'],
    ['0771234567890', '0771234567'],
    ['abc', ''],
  ])('phone %j keeps %j', (typed, kept) => expect(phoneDigits(typed)).toBe(kept));

  it.each([
    ['12345678v9', '123456789'],
    ['123456789V', '123456789V'],
    ['12a34b56c789x', '123456789x'],
    ['v123456789', '123456789'],
    ['1234567890123', '123456789012'],
    ['199012345678V', '199012345678'],
  ])('NIC %j keeps %j', (typed, kept) => expect(nicCharacters(typed)).toBe(kept));

  it.each([
    ['', true, true],
    ['0771234567', true, false],
    ['077123456', false, false],
    ['123456789V', false, true],
    ['123456789x', false, true],
    ['199012345678', false, true],
    ['12345678901', false, false],
  ])('%j: phone %s, NIC %s', (text, phone, nic) => {
    expect(isValidPhone(text)).toBe(phone);
    expect(isValidNic(text)).toBe(nic);
  });

  it.each([
    ['nimal@veraro.test', true],
    ['a@b.c', true],
    ['nimal@veraro', false],
    ['nimal veraro@x.y', false],
    ['@veraro.test', false],
    ['a@@b.c', false],
  ])('e-mail %j is valid: %s', (text, valid) => expect(isValidEmail(text)).toBe(valid));
});

describe('date picker placement', () => {
  const field = (left: number, top: number, width = 200, height = 40) => ({ left, right: left + width, top, bottom: top + height });
  it.each([
    // Room below: 8 px under the field, aligned on its left edge.
    [field(100, 100), 'left', false, { left: 100, top: 148 }],
    // Aligned right: the field's right edge minus the panel width.
    [field(400, 100), 'right', false, { left: 312, top: 148 }],
    // Kept 8 px inside the right and left edges.
    [field(900, 100), 'left', false, { left: 1024 - 288 - 8, top: 148 }],
    [field(20, 100, 100), 'right', false, { left: 8, top: 148 }],
    // No room below: above the field, never nearer the top than 8 px.
    [field(100, 600), 'left', false, { left: 100, top: 292 }],
    [field(100, 600), 'left', true, { left: 100, top: 242 }],
    [field(100, 200, 200, 400), 'left', true, { left: 100, top: 8 }],
  ] as const)('%j aligned %s (year jump %s) goes to %j', (rect, align, jump, place) => {
    expect(floatingPanelPosition(rect, align, jump, 1024, 768)).toEqual(place);
  });
});

describe('year select range', () => {
  it.each([
    [2026, true, undefined, '2026-12-16', 2026, 1900],
    [2000, true, '1990-01-01', undefined, 2026, 1990],
    [2026, false, undefined, undefined, 2036, 2016],
    [2026, true, '2020-05-01', '2024-01-01', 2024, 2020],
  ])('shown %i, year jump %s, min %s, max %s: %i down to %i', (shown, jump, min, max, newest, oldest) => {
    const years = yearRange(shown, jump, min, max, 2026);
    expect(years[0]).toBe(newest);
    expect(years.at(-1)).toBe(oldest);
    expect(years.length).toBe(newest - oldest + 1);
  });
});
