// @vitest-environment node
// Runs with TZ=Asia/Colombo: "today" is the organisation's day, 5 h 30 min ahead of UTC, so the
// cases just after midnight there are still the previous day in UTC.
import { describe, expect, it } from 'vitest';
import { toDateKey } from '../../shared/time';
import {
  type LeaveRequestForm,
  checkLeaveRequest,
  defaultLeaveForm,
  leaveRequestBody,
  leaveTypeLabel,
} from './leave-request';
import {
  type LeaveRequest,
  annualEntitlementForYear,
  annualEntitlementOn,
  fallbackPolicy,
  groupLeaveRanges,
} from './leave-rules';

let nextId = 1;
function req(type: string, date: string, status = 'Pending', extra: Partial<LeaveRequest> = {}) {
  return { id: nextId++, type, date, status, created_at: '2026-01-05T04:00:00Z', ...extra };
}
const days = (type: string, status: string, dates: string[], extra: Partial<LeaveRequest> = {}) =>
  dates.map((date) => req(type, date, status, extra));

interface Case {
  name: string;
  now: string; // UTC
  joining?: string | null;
  requests?: LeaveRequest[];
  policy?: Partial<typeof fallbackPolicy>;
  form: Partial<LeaveRequestForm>;
  expected: string; // the error, or "ok"
}

const annual = (date: string, endDate = date): Partial<LeaveRequestForm> => ({
  type: 'Annual',
  date,
  endDate,
  reasonTemplateId: '3',
  reason: 'Family trip',
});
const other = (type: LeaveRequestForm['type'], date: string, extra: Partial<LeaveRequestForm> = {}) => ({
  type,
  date,
  endDate: date,
  reasonTemplateId: 'other',
  reason: 'Appointment',
  ...extra,
});

const cases: Case[] = [
  // Eligibility: one year of service, counted on the organisation's calendar.
  {
    name: 'one minute before the first anniversary (23:59 in Colombo)',
    now: '2026-02-14T18:29:00Z',
    joining: '2025-02-15',
    form: annual('2026-02-14'),
    expected: 'You are not eligible for annual leave until completing one year of service.',
  },
  {
    name: 'on the first anniversary, just after midnight in Colombo',
    now: '2026-02-14T18:31:00Z',
    joining: '2025-02-15',
    form: annual('2026-02-15', '2026-02-21'),
    expected: 'ok',
  },
  {
    name: 'a November joiner has 2 days in the anniversary year',
    now: '2026-11-25T03:00:00Z',
    joining: '2025-11-20',
    form: annual('2026-11-25', '2026-11-27'),
    expected: 'You only have 2 annual leave day(s) available.',
  },
  {
    name: 'no joining date: the policy total, not "joined today"',
    now: '2026-03-10T03:00:00Z',
    joining: null,
    policy: { annualTotal: 10 },
    form: annual('2026-03-10', '2026-03-21'),
    expected: 'ok',
  },
  // Carry-over: last year's days not taken, counting approved requests only.
  {
    name: 'carry-over of the unused approved days',
    now: '2027-01-04T03:00:00Z',
    joining: '2025-02-15',
    requests: [
      ...days('Annual', 'Approved', ['2026-04-01', '2026-04-02', '2026-04-03']),
      ...days('Annual', 'Pending', ['2026-05-01']),
      ...days('Annual', 'Rejected', ['2026-06-01']),
    ],
    form: annual('2027-01-04', '2027-01-15'),
    expected: 'You only have 11 annual leave day(s) available.',
  },
  {
    name: 'carry-over spent exactly',
    now: '2027-01-04T03:00:00Z',
    joining: '2025-02-15',
    requests: days('Annual', 'Approved', ['2026-04-01', '2026-04-02', '2026-04-03']),
    form: annual('2027-01-04', '2027-01-14'),
    expected: 'ok',
  },
  {
    name: 'a range longer than the remaining days',
    now: '2026-03-02T03:00:00Z',
    joining: '2020-01-01',
    requests: [
      ...days('Annual', 'Approved', ['2025-01-01', '2025-01-02', '2025-01-03', '2025-01-06', '2025-01-07', '2025-01-08', '2025-01-09']),
      ...days('Annual', 'Pending', ['2026-02-02', '2026-02-03', '2026-02-04', '2026-02-05']),
    ],
    form: annual('2026-03-09', '2026-03-13'),
    expected: 'You only have 3 annual leave day(s) available.',
  },
  {
    name: 'no annual days left',
    now: '2026-03-02T03:00:00Z',
    joining: '2020-01-01',
    requests: [
      ...days('Annual', 'Approved', ['2025-01-01', '2025-01-02', '2025-01-03', '2025-01-06', '2025-01-07', '2025-01-08', '2025-01-09']),
      ...days('Annual', 'Approved', ['2026-01-05', '2026-01-06', '2026-01-07', '2026-01-08', '2026-01-09', '2026-01-12', '2026-01-13']),
    ],
    form: annual('2026-03-09'),
    expected: 'You have no annual leave balance remaining.',
  },
  {
    name: 'an annual range that ends before it starts',
    now: '2026-03-02T03:00:00Z',
    joining: '2020-01-01',
    form: annual('2026-03-20', '2026-03-18'),
    expected: 'Please select a valid annual leave date range.',
  },
  // Casual leave and the date checks around midnight.
  {
    name: 'casual leave for today, ten minutes after midnight in Colombo',
    now: '2026-03-10T18:40:00Z',
    form: other('Casual', '2026-03-11'),
    expected: 'ok',
  },
  {
    name: 'casual leave for yesterday, ten minutes after midnight in Colombo',
    now: '2026-03-10T18:40:00Z',
    form: other('Casual', '2026-03-10'),
    expected: 'Leave date cannot be in the past.',
  },
  { name: 'no reason chosen', now: '2026-03-10T03:00:00Z', form: { type: 'Casual', date: '2026-03-12' }, expected: 'Please provide a date and select a leave reason.' },
  {
    name: 'the other reason left blank',
    now: '2026-03-10T03:00:00Z',
    form: other('Casual', '2026-03-12', { reason: '   ' }),
    expected: 'Please explain the other leave reason.',
  },
  // Short leave: a monthly allowance of requests; rejected ones do not count.
  {
    name: 'a third short leave in the month',
    now: '2026-03-10T03:00:00Z',
    requests: [...days('Short Leave', 'Approved', ['2026-03-02']), ...days('Short Leave', 'Pending', ['2026-03-05'])],
    form: other('Short Leave', '2026-03-20'),
    expected: 'You have already used your 2 short leave requests for this month.',
  },
  {
    name: 'the message states the policy allowance',
    now: '2026-03-10T03:00:00Z',
    policy: { shortLeaveTotal: 3 },
    requests: days('Short Leave', 'Approved', ['2026-03-02', '2026-03-03', '2026-03-04']),
    form: other('Short Leave', '2026-03-20'),
    expected: 'You have already used your 3 short leave requests for this month.',
  },
  {
    name: 'a rejected short leave and one of last month do not count',
    now: '2026-03-10T03:00:00Z',
    requests: [
      ...days('Short Leave', 'Rejected', ['2026-03-02']),
      ...days('Short Leave', 'Approved', ['2026-02-27', '2026-03-04']),
    ],
    form: other('Short Leave', '2026-03-20'),
    expected: 'ok',
  },
  // Medical leave: a yearly allowance, half days counting a half.
  {
    name: 'a half day after 6.5 medical days',
    now: '2026-06-10T03:00:00Z',
    requests: [
      ...days('Medical', 'Approved', ['2026-01-05', '2026-02-05', '2026-03-05', '2026-04-05', '2026-05-05']),
      ...days('Medical', 'Pending', ['2026-06-01'], { medical_leave_duration: 'full_day' }),
      ...days('Half Day', 'Approved', ['2026-06-02']),
      ...days('Medical', 'Rejected', ['2026-06-03']),
      ...days('Medical', 'Approved', ['2025-12-30']),
    ],
    form: other('Medical', '2026-06-11', { medicalLeaveDuration: 'half_day' }),
    expected: 'ok',
  },
  {
    name: 'a full day after 6.5 medical days',
    now: '2026-06-10T03:00:00Z',
    requests: [
      ...days('Medical', 'Approved', ['2026-01-05', '2026-02-05', '2026-03-05', '2026-04-05', '2026-05-05', '2026-06-01']),
      ...days('Medical', 'Approved', ['2026-06-02'], { medical_leave_duration: 'half_day' }),
    ],
    form: other('Medical', '2026-06-11', { medicalLeaveDuration: 'full_day' }),
    expected: 'You do not have enough medical leave balance remaining.',
  },
  {
    name: 'special leave of another kind with no name for it',
    now: '2026-03-10T03:00:00Z',
    form: other('Special Leave', '2026-03-12', { specialLeaveType: 'Other', specialLeaveOther: ' ' }),
    expected: 'Please specify the other special leave type.',
  },
];

describe('leave request checks', () => {
  it.each(cases)('$name', (c) => {
    const now = new Date(c.now);
    const todayKey = toDateKey(now);
    const form = { ...defaultLeaveForm(todayKey), ...c.form };
    const result = checkLeaveRequest(form, {
      todayKey,
      requests: c.requests ?? [],
      policy: { ...fallbackPolicy, ...c.policy },
      joiningDate: c.joining === undefined ? '2020-01-01' : c.joining,
    });
    expect('error' in result ? result.error : 'ok').toBe(c.expected);
  });
});

describe('annual entitlement', () => {
  it.each([
    ['2025-02-15', 2025, 0],
    ['2025-02-15', 2026, 7],
    ['2025-02-15', 2027, 10],
    ['2025-05-31', 2026, 5],
    ['2025-09-30', 2026, 3],
    ['2025-11-20', 2026, 2],
    ['2024-02-29', 2025, 7],
    ['', 2026, 10],
    ['not-a-date', 2026, 10],
  ])('joined %s, year %i', (joining, year, expected) => {
    expect(annualEntitlementForYear(joining, year, 10)).toBe(expected);
  });

  it('counts from the day after 29 February when that day is missing', () => {
    expect(annualEntitlementOn('2024-02-29', new Date(2025, 1, 28, 23, 59))).toBe(0);
    expect(annualEntitlementOn('2024-02-29', new Date(2025, 2, 1))).toBe(7);
  });
});

describe('leave ranges', () => {
  const at = '2026-03-01T05:00:00Z';
  it.each([
    {
      name: 'three annual days made together form one range; a casual day after them does not join',
      requests: [
        ...days('Annual', 'Pending', ['2026-03-09', '2026-03-10', '2026-03-11'], { created_at: at, reason: 'Trip' }),
        req('Casual', '2026-03-12', 'Pending', { created_at: at, reason: 'Trip' }),
      ],
      expected: [
        ['Casual', '2026-03-12', '2026-03-12'],
        ['Annual (3 days)', '2026-03-09', '2026-03-11'],
      ],
    },
    {
      name: 'a range runs over the end of February',
      requests: days('Annual', 'Approved', ['2026-03-01', '2026-02-27', '2026-02-28'], { created_at: at }),
      expected: [['Annual (3 days)', '2026-02-27', '2026-03-01']],
    },
    {
      name: 'a request group joins days of any type; a gap or another status splits',
      requests: [
        ...days('Casual', 'Pending', ['2026-03-02', '2026-03-03'], { created_at: at, request_group_id: 'g1' }),
        req('Annual', '2026-03-16', 'Approved', { created_at: '2026-03-01T06:00:00Z' }),
        req('Annual', '2026-03-17', 'Rejected', { created_at: '2026-03-01T06:00:00Z' }),
        req('Annual', '2026-03-19', 'Approved', { created_at: '2026-03-01T06:00:00Z' }),
      ],
      expected: [
        ['Annual', '2026-03-19', '2026-03-19'],
        ['Annual', '2026-03-17', '2026-03-17'],
        ['Annual', '2026-03-16', '2026-03-16'],
        ['Casual', '2026-03-02', '2026-03-03'],
      ],
    },
  ])('$name', ({ requests, expected }) => {
    const ranges = groupLeaveRanges(requests);
    expect(ranges.map((r) => [leaveTypeLabel(r), r.startDate, r.endDate])).toEqual(expected);
    expect(ranges.reduce((n, r) => n + r.ids.length, 0)).toBe(requests.length);
  });
});

describe('leave request body', () => {
  it.each([
    [
      'short leave carries the fixed 1.5 hours',
      { ...other('Short Leave', '2026-03-12'), hours: 3 },
      { type: 'Short Leave', date: '2026-03-12', hours: 1.5, reason_template_id: 'other', reason: 'Appointment' },
    ],
    [
      'an annual range carries both spellings of its ends; blank notes are left out',
      { ...annual('2026-03-09', '2026-03-11'), additionalNotes: '  ' },
      {
        type: 'Annual',
        date: '2026-03-09',
        start_date: '2026-03-09',
        end_date: '2026-03-11',
        startDate: '2026-03-09',
        endDate: '2026-03-11',
        reason_template_id: '3',
        reason: 'Family trip',
      },
    ],
    [
      'special leave of another kind',
      other('Special Leave', '2026-03-12', { specialLeaveType: 'Other', specialLeaveOther: ' Blood donation ', additionalNotes: ' at noon ' }),
      {
        type: 'Special Leave',
        date: '2026-03-12',
        special_leave_type: 'Other',
        special_leave_other: 'Blood donation',
        reason_template_id: 'other',
        reason: 'Appointment',
        additional_notes: 'at noon',
      },
    ],
  ])('%s', (_name, form, expected) => {
    expect(leaveRequestBody({ ...defaultLeaveForm('2026-03-01'), ...form })).toStrictEqual(expected);
  });
});
