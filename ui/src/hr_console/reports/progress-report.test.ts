// @vitest-environment node
import { describe, expect, it } from 'vitest';
import type { EmployeeRecord } from '../kit/types';
import { attendanceRecords } from './attendance-history';
import { buildProgressReportPayload } from './progress-report';
import { expectedWorkSeconds, resolveReportPeriod, type ReportPeriodChoice, type WorkingTimePolicy } from './report-period';

const employees = [
  { id: 1, name: 'Nimal Perera', email: 'nimal@veraro.test', role: 'software_engineer' },
  { id: 2, name: 'Amara Silva', email: 'amara@veraro.test', role: 'qa-lead' },
  { id: 3, name: 'Kasun de Alwis', email: 'kasun@veraro.test', role: '' },
] as EmployeeRecord[];

type Rows = Partial<Record<'Nimal' | 'Amara' | 'Kasun', object[]>>;
const row = (worked: number, productive: number, score = 0) => ({
  worked_seconds: worked,
  productive_seconds: productive,
  idle_seconds: 600,
  productivity_score: score,
});

interface Case {
  now: string; // an instant; the organisation's calendar is 5 h 30 min ahead of UTC
  choice: Partial<ReportPeriodChoice>;
  policy?: WorkingTimePolicy;
  calendar?: { date: string; category: string }[];
  rows?: Rows;
  period: [label: string, start: string, end: string, suffix: string] | null;
  expectedHours?: number;
  // name, worked, missing, productivity, in report order
  ranked?: string[];
}

const cases: Record<string, Case> = {
  // 18:45 UTC on the 15th is already the 16th (a Thursday) in Colombo.
  'today just after midnight: half rounds up, ties on productivity go by worked time': {
    now: '2026-07-15T18:45:00Z',
    choice: { periodId: 'today' },
    rows: { Nimal: [row(20000, 4176)], Amara: [row(20000, 4175)], Kasun: [row(15000, 0), row(10000, 4176)] },
    period: ['Today - Thursday, 16 July 2026', '2026-07-16', '2026-07-16', '2026-07-16'],
    expectedHours: 8,
    ranked: ['DE ALWIS 6h 56m 1h 03m 15%', 'NIMAL PERERA 5h 33m 2h 26m 15%', 'AMARA SILVA 5h 33m 2h 26m 14%'],
  },
  'a week with Saturdays: equal figures go by name; above the expected time is 100 % and 0 missing': {
    now: '2026-07-12T10:00:00Z',
    choice: { periodId: 'week' },
    policy: { workingDaysPerWeek: 6, requiredDailyHours: 8 },
    rows: { Nimal: [row(200000, 180000)], Amara: [row(200000, 180000)], Kasun: [row(200000, 180000)] },
    period: ['This week - 2026-07-06 to 2026-07-12', '2026-07-06', '2026-07-12', '2026-07-06-to-2026-07-12'],
    expectedHours: 48,
    ranked: ['AMARA SILVA 55h 33m 0h 00m 100%', 'DE ALWIS 55h 33m 0h 00m 100%', 'NIMAL PERERA 55h 33m 0h 00m 100%'],
  },
  'today on a Sunday: no expected time, so the mean score, half up, unclamped above': {
    now: '2026-07-12T10:00:00Z',
    choice: { periodId: 'today' },
    rows: { Nimal: [row(3600, 0, 72), row(0, 0, 73)], Kasun: [row(60, 0, 150)] },
    period: ['Today - Sunday, 12 July 2026', '2026-07-12', '2026-07-12', '2026-07-12'],
    expectedHours: 0,
    ranked: ['DE ALWIS 0h 01m 0h 00m 150%', 'NIMAL PERERA 1h 00m 0h 00m 73%', 'AMARA SILVA 0h 00m 0h 00m 0%'],
  },
  'seven working days count every day but holidays': {
    now: '2026-07-16T04:00:00Z',
    choice: { periodId: 'year' },
    policy: { workingDaysPerWeek: 7 },
    period: ['This year - 2026', '2026-01-01', '2026-07-16', '2026'],
    expectedHours: (197 - 16) * 8,
  },
  'this month skips a built-in Poya day and a loaded announcement alike': {
    now: '2026-07-29T18:31:00Z',
    choice: { periodId: 'month' },
    policy: { requiredDailyHours: 7.5, workingDaysPerWeek: 5 },
    calendar: [{ date: '2026-07-20', category: 'Announcement' }],
    rows: { Nimal: [row(540000, 270000)] },
    period: ['This month - July 2026', '2026-07-01', '2026-07-30', '2026-07'],
    expectedHours: 20 * 7.5,
    ranked: ['NIMAL PERERA 150h 00m 0h 00m 50%', 'AMARA SILVA 0h 00m 150h 00m 0%', 'DE ALWIS 0h 00m 150h 00m 0%'],
  },
  'an earlier full month ends on its last day; 4 days a week still means Monday to Friday; 0 hours means 8': {
    now: '2026-07-16T04:00:00Z',
    choice: { periodId: 'custom_month', reportMonth: '2026-02' },
    policy: { workingDaysPerWeek: 4, requiredDailyHours: 0 },
    period: ['Full month - February 2026', '2026-02-01', '2026-02-28', '2026-02'],
    expectedHours: 19 * 8,
  },
  'the current full month ends today': {
    now: '2026-07-16T04:00:00Z',
    choice: { periodId: 'custom_month', reportMonth: '2026-07' },
    period: ['Full month - July 2026', '2026-07-01', '2026-07-16', '2026-07'],
    expectedHours: 12 * 8,
  },
  'a specific day': {
    now: '2026-07-16T04:00:00Z',
    choice: { periodId: 'day', reportDay: '2026-07-10' },
    period: ['Selected day - Friday, 10 July 2026', '2026-07-10', '2026-07-10', '2026-07-10'],
    expectedHours: 8,
  },
  'a cleared day': { now: '2026-07-16T04:00:00Z', choice: { periodId: 'day', reportDay: '' }, period: null },
  'a day that does not exist': { now: '2026-07-16T04:00:00Z', choice: { periodId: 'day', reportDay: '2026-02-30' }, period: null },
  'a cleared month': { now: '2026-07-16T04:00:00Z', choice: { periodId: 'custom_month', reportMonth: '' }, period: null },
  'month 13': { now: '2026-07-16T04:00:00Z', choice: { periodId: 'custom_month', reportMonth: '2026-13' }, period: null },
  'a month text that is a path': { now: '2026-07-16T04:00:00Z', choice: { periodId: 'custom_month', reportMonth: '../../x' }, period: null },
};

describe('progress report', () => {
  it.each(Object.entries(cases))('%s', (_title, c) => {
    const now = new Date(c.now);
    const choice = { periodId: 'today', reportDay: '', reportMonth: '', ...c.choice } as ReportPeriodChoice;
    const period = resolveReportPeriod(choice, now);
    expect(period && [period.label, period.startDate, period.endDate, period.filenameSuffix]).toEqual(c.period);
    if (!period) return;

    const expected = expectedWorkSeconds(period.startDate, period.endDate, c.calendar ?? [], c.policy ?? {});
    expect(expected).toBe(c.expectedHours! * 3600);

    const rows = c.rows ?? {};
    const attendance = employees.map((employee) => ({
      employee,
      rows: attendanceRecords(rows[employee.name.split(' ')[0] as keyof Rows] ?? []),
    }));
    const payload = buildProgressReportPayload(attendance, period, expected!, now);
    expect(payload.filename).toBe(`veraro-zuzova-employee-progress-${period.filenameSuffix}.pdf`);
    expect(payload.period).toBe(period.label);
    expect(payload.top_employees).toEqual(
      payload.employees.slice(0, 5).map((e, i) => ({ label: `${i + 1}. ${e.name}`, value: e.productivity })),
    );
    if (c.ranked) expect(payload.employees.map((e) => `${e.name} ${e.worked} ${e.missing} ${e.productivity}`)).toEqual(c.ranked);
  });

  it('writes the generation time once, in the organisation zone, and each row in full', () => {
    const period = resolveReportPeriod({ periodId: 'today', reportDay: '', reportMonth: '' }, new Date('2026-07-15T18:45:07Z'))!;
    const payload = buildProgressReportPayload(
      [{ employee: employees[1], rows: attendanceRecords({ records: [row(3725, 0)] }) }],
      period,
      28800,
      new Date('2026-07-15T18:45:07Z'),
    );
    expect(payload).toEqual({
      filename: 'veraro-zuzova-employee-progress-2026-07-16.pdf',
      generated_date: 'Thursday, 16 July 2026',
      generated_time: '12:15:07 AM',
      period: 'Today - Thursday, 16 July 2026',
      top_employees: [{ label: '1. AMARA SILVA', value: '0%' }],
      employees: [
        {
          id: 2,
          name: 'AMARA SILVA',
          email: 'amara@veraro.test',
          role: 'Qa Lead',
          worked: '1h 02m',
          missing: '6h 57m',
          idle: '0h 10m',
          productivity: '0%',
        },
      ],
    });
  });
});
