// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { type LeaveBalance, readBalance } from './use-leave-data';

const zero: LeaveBalance = {
  annual: 0,
  casual: 0,
  shortLeave: 0,
  medicalLeave: 0,
  usedAnnual: 0,
  usedCasual: 0,
  usedShortLeave: 0,
  usedMedicalLeave: 0,
};

describe('leave balance of a 2xx reply', () => {
  it.each<[string, unknown, Partial<LeaveBalance>]>([
    ['an empty object', {}, {}],
    ['one figure', { annual: 14, usedAnnual: 3 }, { annual: 14, usedAnnual: 3 }],
    ['figures that are not numbers', { casual: '7', shortLeave: null, medicalLeave: Number.NaN }, {}],
    ['a reply that is not an object', [1, 2], {}],
    ['null', null, {}],
  ])('%s: every missing figure is 0', (_, reply, figures) => {
    expect(readBalance(reply)).toEqual({ ...zero, ...figures });
  });
});
