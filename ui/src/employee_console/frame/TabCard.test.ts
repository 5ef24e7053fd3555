// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { tabForTarget } from './TabCard';

describe('notification targets', () => {
  it.each([
    ['calendar', 'company-calendar'],
    ['company-calendar', 'company-calendar'],
    ['leaves', 'leaves'],
    ['manual-hours', 'manual-hours'],
    ['support', 'support'],
    ['payroll', null],
    ['', null],
    ['Leaves', null],
  ])('%j opens %j', (target, tab) => expect(tabForTarget(target)).toBe(tab));
});
