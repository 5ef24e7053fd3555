// @vitest-environment node
import { describe, expect, it } from 'vitest';
import type { EmployeeRecord } from '../kit/types';
import {
  buildEmployeeDetailsReportPayload, cutToUtf8Bytes, maxReportFileNameBytes, type DetailsScope,
} from './details-report';

const now = new Date('2026-07-15T18:45:07Z'); // 16 July, 00:15:07 in Colombo

const full = {
  id: 7,
  name: 'Nimal Perera',
  nameWithInitial: 'N. Perera',
  email: 'nimal@veraro.test',
  phone: '0771234567',
  dob: '1990-03-05',
  nic: '900641234V',
  address: { line1: '12 Galle Road', line2: ' ', city: 'Colombo 03', postalCode: '00300' },
  role: 'senior_software-engineer',
  account_role: 'hr',
  joinedDate: '2024-01-01',
  employment_status: 'notice_period',
  salary: 1250000,
  screenshots_enabled: false,
} as EmployeeRecord;
const bare = { id: 12, name: 'Ünal  Ödegaard', email: '' } as EmployeeRecord;
const symbols = { id: 3, name: '★ ★' } as EmployeeRecord;

describe('employee details report', () => {
  it('writes every field of a full record, dates as calendar dates', () => {
    expect(buildEmployeeDetailsReportPayload([bare, full], 7, 'LKR', now)).toEqual({
      filename: 'veraro-zuzova-employee-details-7-nimal-perera.pdf',
      generated_date: 'Thursday, 16 July 2026',
      generated_time: '12:15:07 AM',
      scope: 'Employee #7 - Nimal Perera',
      employees: [
        {
          id: 7,
          name: 'Nimal Perera',
          name_with_initial: 'N. Perera',
          email: 'nimal@veraro.test',
          phone: '0771234567',
          date_of_birth: '05 Mar 1990',
          nic: '900641234V',
          designation: 'Senior Software Engineer',
          account_role: 'Hr',
          joining_date: '01 Jan 2024',
          employment_status: 'Serving Notice Period',
          address: '12 Galle Road, Colombo 03, 00300',
          salary: 'LKR 1,250,000',
          screenshot_policy: 'Disabled',
        },
      ],
    });
  });

  it.each<[string, EmployeeRecord[], DetailsScope, [string, string, number[]] | null]>([
    ['all of several, sorted by name', [bare, full], 'all', ['veraro-zuzova-employee-details-all-employees.pdf', 'All employees (2)', [7, 12]]],
    ['all of one is that one', [bare], 'all', ['veraro-zuzova-employee-details-12-nal-degaard.pdf', 'Employee #12 - Ünal  Ödegaard', [12]]],
    ['a name of symbols only leaves the id', [symbols, full], 3, ['veraro-zuzova-employee-details-3-.pdf', 'Employee #3 - ★ ★', [3]]],
    ['an id no longer listed', [full], 99, null],
    ['nobody to list', [], 'all', null],
  ])('%s', (_title, list, scope, expected) => {
    const payload = buildEmployeeDetailsReportPayload(list, scope, 'USD', now);
    expect(payload && [payload.filename, payload.scope, payload.employees.map((e) => e.id)]).toEqual(expected);
  });

  it.each<[string, Partial<EmployeeRecord>, string]>([
    // 143 bytes: the prefix (31), the id and its dash, at most 106 of the name, ".pdf".
    ['a name that just fits is kept whole', { id: 7, name: 'A'.repeat(106) }, `7-${'a'.repeat(106)}`],
    ['a long name is cut to the room left', { id: 7, name: 'b'.repeat(300) }, `7-${'b'.repeat(106)}`],
    ['a long id leaves less room', { id: 4294967295, name: 'c'.repeat(300) }, `4294967295-${'c'.repeat(97)}`],
    ['a cut never ends on a dash', { id: 7, name: `${'d'.repeat(105)} e` }, `7-${'d'.repeat(105)}`],
    ['a long name of letters outside a-z', { id: 7, name: 'é'.repeat(200) }, '7-'],
  ])('%s', (_title, employee, namePart) => {
    const { filename } = buildEmployeeDetailsReportPayload([employee as EmployeeRecord], employee.id!, 'USD', now)!;
    expect(filename).toBe(`veraro-zuzova-employee-details-${namePart}.pdf`);
    expect(new TextEncoder().encode(filename).length).toBeLessThanOrEqual(maxReportFileNameBytes);
  });

  it.each<[string, number, string]>([
    ['abc', 2, 'ab'],
    ['abc', 3, 'abc'],
    ['abc', 0, ''],
    ['aé', 2, 'a'],
    ['aé', 3, 'aé'],
    ['a😀b', 4, 'a'],
    ['a😀b', 5, 'a😀'],
  ])('cuts %j to %i bytes as %j', (text, maxBytes, cut) => {
    expect(cutToUtf8Bytes(text, maxBytes)).toBe(cut);
  });

  it('fills what a record lacks', () => {
    const [row] = buildEmployeeDetailsReportPayload([bare], 'all', 'USD', now)!.employees;
    expect(row).toMatchObject({
      name_with_initial: 'Not provided',
      email: 'Not provided',
      date_of_birth: 'Not provided',
      designation: 'Employee',
      account_role: 'Employee',
      joining_date: 'Not provided',
      employment_status: 'Active',
      address: 'Not provided',
      salary: 'USD 0',
      screenshot_policy: 'Enabled',
    });
  });
});
