// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { isDesignatedHrEmail } from '../HrConsole';
import { hrConsoleTabs } from '../kit/types';
import { tabLoads } from './tab-loads';
import { notificationTab } from './use-console-loads';

describe('notification targets', () => {
  it.each([
    ['company-calendar', 'calendar'],
    ['manual-hours', 'attendance'],
    ['leaves', 'leaves'],
    ['biometric', 'biometric'],
    ['Leaves', null],
    ['calendar ', null],
    ['', null],
    ['constructor', null],
  ])('%j opens %j', (target, tab) => expect(notificationTab(target)).toBe(tab));
});

describe('the designated HR account', () => {
  it.each([
    ['hr@veraro.test', true],
    ['  HR@Veraro.TEST ', true],
    ['hr2@veraro.test', false],
    ['', false],
  ])('%j is designated: %s', (email, designated) => expect(isDesignatedHrEmail(email, 'hr@veraro.test')).toBe(designated));
});

it('has a row of loaders for every tab, none for the biometric one', () => {
  expect(Object.keys(tabLoads).sort()).toEqual(hrConsoleTabs.map((tab) => tab.id).sort());
  expect(tabLoads.biometric).toEqual([]);
  expect(Object.entries(tabLoads).filter(([, row]) => row.length === 0).map(([tab]) => tab)).toEqual(['biometric']);
});
