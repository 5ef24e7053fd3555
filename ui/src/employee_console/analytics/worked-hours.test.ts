// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { fillWorkedHours, totalHours } from './worked-hours';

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
    [[0.1, 0.2], 0.3],
    [[7.71, 7.8, 7.91, 7.91, 7.9], 39.23],
    [[1 / 3, 1 / 3], 0.666666666667],
    [[], 0],
  ])('the total of %j reads %s, not a sum of binary fractions', (hours, total) => {
    expect(totalHours(hours.map((h, i) => ({ name: String(i), hours: h })))).toBe(total);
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
