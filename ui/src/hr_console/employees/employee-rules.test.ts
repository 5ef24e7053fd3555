// @vitest-environment node
import { describe, expect, it } from 'vitest';
import type { EmployeeRecord } from '../kit/types';
import { employeeMatches } from '../kit/employee-search';
import { sortEmployees } from './employees-api';
import {
  creationBody,
  creationErrors,
  directoryList,
  editBody,
  editErrors,
  editFormOf,
  emptyCreationForm,
  hrCandidates,
  policyNoticeText,
  type CreationForm,
  type EditForm,
} from './employee-rules';

const people: EmployeeRecord[] = [
  { id: 1, name: 'Nimal Perera', email: 'nimal@veraro.test', role: 'Senior Developer', employment_status: 'active' },
  { id: 2, name: 'Kamala Silva', email: 'kamala@veraro.test', role: 'QA Engineer', screenshots_enabled: false },
  { id: 3, name: 'Designated HR', email: 'hr@veraro.test', account_role: 'hr' },
  { id: 4, name: 'System Admin', email: 'admin@veraro.test', account_role: 'ADMIN' },
  { id: 5, name: 'Left Person', email: 'left@veraro.test', is_active: false, employment_status: 'left_company' },
  { id: 12, name: 'Ishara Liyanage', email: 'ishara@veraro.test', employment_status: 'notice_period' },
];

describe('employee search and directory filters', () => {
  it.each([
    ['', [1, 2, 3, 4, 5, 12]],
    ['  PERERA ', [1]],
    ['off', [2]],
    ['screenshots on', [1, 3, 4, 5, 12]],
    ['12', [12]],
    ['notice', [12]],
    ['serving', [12]],
    ['separated', [5]],
    ['qa eng', [2]],
    ['@veraro.test', [1, 2, 3, 4, 5, 12]],
  ])('%j finds %j', (query, ids) => {
    expect(people.filter((employee) => employeeMatches(employee, query)).map((e) => e.id)).toEqual(ids);
  });

  it.each([
    ['active', 'all', [1, 2, 12]],
    ['inactive', 'all', [5]],
    ['all', 'all', [1, 2, 3, 4, 5, 12]],
    ['all', 'disabled', [2]],
    ['active', 'enabled', [1, 12]],
  ] as const)('accounts %s, screenshots %s: %j', (accounts, shots, ids) => {
    expect(directoryList(people, accounts, shots, '').map((e) => e.id)).toEqual(ids);
  });

  // HR and administrator accounts, active or not, show only under "All accounts".
  const accounts: EmployeeRecord[] = [
    { id: 1, name: 'Active Employee', email: 'active.employee@veraro.test' },
    { id: 2, name: 'Former Employee', email: 'former.employee@veraro.test', account_role: 'employee', is_active: false },
    { id: 3, name: 'Active HR', email: 'active.hr@veraro.test', account_role: 'hr' },
    { id: 4, name: 'Former HR', email: 'former.hr@veraro.test', account_role: 'HR', is_active: false, screenshots_enabled: false },
    { id: 5, name: 'Active Admin', email: 'active.admin@veraro.test', account_role: 'Admin' },
    { id: 6, name: 'Former Admin', email: 'former.admin@veraro.test', account_role: 'admin', is_active: false, screenshots_enabled: false },
    { id: 7, name: 'Unwatched Employee', email: 'unwatched.employee@veraro.test', account_role: 'employee', screenshots_enabled: false },
  ];
  it.each([
    ['active', 'all', [1, 7]],
    ['inactive', 'all', [2]],
    ['all', 'all', [1, 2, 3, 4, 5, 6, 7]],
    ['active', 'disabled', [7]],
    ['inactive', 'disabled', []],
    ['all', 'disabled', [4, 6, 7]],
    ['inactive', 'enabled', [2]],
    ['all', 'enabled', [1, 2, 3, 5]],
  ] as const)('with staff accounts, accounts %s, screenshots %s: %j', (filter, shots, ids) => {
    expect(directoryList(accounts, filter, shots, '').map((e) => e.id)).toEqual(ids);
  });

  it('offers only active employees for HR access', () => {
    expect(hrCandidates(people).map((e) => e.id)).toEqual([1, 2, 12]);
  });

  it('sorts by name, a missing name as an empty one', () => {
    const list = [{ id: 1, name: 'Zara' }, { id: 2 }, { id: 3, name: 'amal' }] as EmployeeRecord[];
    expect(sortEmployees(list).map((e) => e.id)).toEqual([2, 3, 1]);
  });

  it.each([
    [true, 1, 'Enabled screenshots for 1 employee.'],
    [false, 3, 'Disabled screenshots for 3 employees.'],
    [false, 0, 'Disabled screenshots for 0 employees.'],
  ])('policy notice (enabled %s, %i)', (enabled, count, text) => expect(policyNoticeText(enabled, count)).toBe(text));
});

const valid: CreationForm = {
  ...emptyCreationForm,
  name: '  Saman Kumara ',
  nameWithInitial: ' S. Kumara ',
  email: ' saman@veraro.test ',
  temporaryPassword: 'secret1',
  confirmPassword: 'secret1',
  joinDate: '2026-12-01',
  phone: '0771234567',
  dob: '1990-01-01',
  nic: '199012345678',
  addressLine1: ' 12 Temple Road ',
  city: ' Kandy ',
  role: ' QA Engineer ',
};

describe('the creation form', () => {
  it.each([
    [{}, {}],
    [{ name: '   ' }, { name: 'Full name is required.' }],
    [{ email: '  ' }, { email: 'Email is required.' }],
    [{ email: 'saman@veraro' }, { email: 'Enter a valid email address.' }],
    [{ temporaryPassword: '12345', confirmPassword: '12345' }, { temporaryPassword: 'Temporary password must be at least 6 characters.' }],
    [{ confirmPassword: 'secret2' }, { confirmPassword: 'Passwords do not match.' }],
    [{ joinDate: '' }, { joinDate: 'Joining date is required.' }],
    [{ phone: '077123456' }, { phone: 'Phone number must be exactly 10 digits.' }],
    [{ phone: '' }, {}],
    [{ nic: '12345678V' }, { nic: 'Enter a valid NIC (9 digits + V, or 12 digits), max 12 characters.' }],
    [{ nic: '123456789x' }, {}],
    [{ salary: 0 }, { salary: 'Salary must be greater than 0.' }],
  ])('%j gives %j', (change, errors) => expect(creationErrors({ ...valid, ...change })).toEqual(errors));

  it('sends the trimmed texts and the rest as entered', () => {
    expect(creationBody(valid)).toEqual({
      name: 'Saman Kumara',
      nameWithInitial: 'S. Kumara',
      email: 'saman@veraro.test',
      temporaryPassword: 'secret1',
      joinDate: '2026-12-01',
      phone: '0771234567',
      dob: '1990-01-01',
      nic: '199012345678',
      address: { line1: '12 Temple Road', line2: '', city: 'Kandy', postalCode: '' },
      role: 'QA Engineer',
      salary: 120000,
    });
  });
});

describe('the edit form', () => {
  const record: EmployeeRecord = {
    id: 12,
    name: 'Ishara Liyanage',
    email: 'ishara@veraro.test',
    role: 'QA Engineer',
    joinedDate: '2024-06-16',
    employment_status: 'notice_period',
    notice_period_start_date: '2026-11-15',
    notice_period_end_date: '2027-01-15',
  };
  const form = editFormOf(record);

  it('is filled from the record', () => {
    expect(form).toEqual({
      name: 'Ishara Liyanage',
      email: 'ishara@veraro.test',
      role: 'QA Engineer',
      joinDate: '2024-06-16',
      employmentStatus: 'notice_period',
      noticePeriodStartDate: '2026-11-15',
      noticePeriodEndDate: '2027-01-15',
      separationDate: '',
      terminationDate: '',
      screenshotsEnabled: true,
    });
  });

  it.each<[Partial<EditForm>, Record<string, string>]>([
    [{}, {}],
    [{ joinDate: '' }, { joinDate: 'Joining date is required.' }],
    [{ noticePeriodStartDate: '' }, { noticePeriodStartDate: 'Notice period start date is required.' }],
    [{ noticePeriodEndDate: '' }, { noticePeriodEndDate: 'Notice period end date is required.' }],
    [{ noticePeriodEndDate: '2026-11-14' }, { noticePeriodEndDate: 'End date must be on or after the start date.' }],
    [{ noticePeriodEndDate: '2026-11-15' }, {}],
    [{ employmentStatus: 'left_company' }, { separationDate: 'Separation date is required.' }],
    [{ employmentStatus: 'terminated' }, { terminationDate: 'Termination date is required.' }],
    // Old notice dates before a later joining date still count once the status is active again.
    [{ employmentStatus: 'active', joinDate: '2026-12-01' }, { statusDates: 'Employment status dates cannot be earlier than the joining date.' }],
    [{ employmentStatus: 'active', joinDate: '2026-12-01', noticePeriodStartDate: '', noticePeriodEndDate: '' }, {}],
    [{ name: ' ', email: 'x' }, { name: 'Full name is required.', email: 'Enter a valid email address.' }],
  ])('%j gives %j', (change, errors) => expect(editErrors({ ...form, ...change })).toEqual(errors));

  it.each<[Partial<EditForm>, Record<string, unknown>]>([
    [{}, { employment_status: 'notice_period', notice_period_start_date: '2026-11-15', notice_period_end_date: '2027-01-15', separation_date: null, termination_date: null }],
    [{ employmentStatus: 'terminated', terminationDate: '2026-12-10' }, { employment_status: 'terminated', notice_period_start_date: null, notice_period_end_date: null, separation_date: null, termination_date: '2026-12-10' }],
    [{ employmentStatus: 'left_company', separationDate: '2026-12-05', terminationDate: '2026-12-06' }, { employment_status: 'left_company', notice_period_start_date: null, notice_period_end_date: null, separation_date: '2026-12-05', termination_date: null }],
  ])('%j sends only the chosen status dates', (change, dates) => {
    expect(editBody({ ...form, ...change, name: ' Ishara L ', role: ' Lead ' })).toEqual({
      name: 'Ishara L',
      email: 'ishara@veraro.test',
      role: 'Lead',
      joining_date: '2024-06-16',
      screenshots_enabled: true,
      ...dates,
    });
  });
});
