// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { annualEntitlementForYear, annualEntitlementOn } from './leave-entitlement';

const day = (key: string) => {
  const [y, m, d] = key.split('-').map(Number);
  return new Date(y, m - 1, d);
};

// In the year of the first anniversary the share goes by the joining quarter (7, 5, 3, 2 days,
// whatever the policy's total); the edges are each quarter's first and last month.
describe('the first anniversary year by joining quarter', () => {
  it.each([
    ['2025-01-01', 7],
    ['2025-03-31', 7],
    ['2025-04-01', 5],
    ['2025-06-30', 5],
    ['2025-07-01', 3],
    ['2025-09-30', 3],
    ['2025-10-01', 2],
    ['2025-12-31', 2],
  ])('joined %s: %i days in 2026', (joined, days) => {
    expect(annualEntitlementForYear(joined, 2026, 10)).toBe(days);
    expect(annualEntitlementOn(joined, day(`2026${joined.slice(4)}`), 10)).toBe(days);
  });

  it.each([
    ['2025-03-31', '2026-03-30', 0],
    ['2025-06-30', '2026-06-29', 0],
    ['2025-06-30', '2027-01-01', 10],
    ['2025-12-31', '2026-12-31', 2],
    ['2025-12-31', '2027-01-01', 10],
  ])('joined %s: %i days on %s', (joined, on, days) => {
    expect(annualEntitlementOn(joined, day(on), 10)).toBe(days);
  });

  it('gives nothing before the anniversary’s year and the total after it', () => {
    expect(annualEntitlementForYear('2025-03-15', 2025, 10)).toBe(0);
    expect(annualEntitlementForYear('2025-03-15', 2027, 10)).toBe(10);
  });
});
