// One run of each report: collect what the payload needs, build it and have the host save it.
// Each resolves with the saved file's full path or rejects with the text to show.
import type { EmployeeRecord } from '../kit/types';
import { attendanceRecords } from './attendance-history';
import { buildEmployeeDetailsReportPayload, type DetailsScope } from './details-report';
import { buildProgressReportPayload } from './progress-report';
import { fetchAttendanceHistory, saveEmployeeDetailsReportPdf, saveHrReportPdf } from './report-api';
import {
  expectedWorkSeconds,
  historyPeriodOf,
  resolveReportPeriod,
  type ReportPeriodChoice,
  type WorkingTimePolicy,
} from './report-period';

export interface ReportInputs {
  token: string;
  employees: readonly EmployeeRecord[];
  calendarItems: ReadonlyArray<{ date?: unknown }>;
  settings: WorkingTimePolicy & { payrollCurrency?: unknown };
}

export async function runProgressReport(inputs: ReportInputs, choice: ReportPeriodChoice, now: Date): Promise<string> {
  const period = resolveReportPeriod(choice, now);
  if (!period) throw new Error('Please select a valid report date or month.');
  const employees = [...inputs.employees];
  const expected = expectedWorkSeconds(period.startDate, period.endDate, inputs.calendarItems, inputs.settings) ?? 0;
  const query = { period: historyPeriodOf(choice.periodId), startDate: period.startDate, endDate: period.endDate };
  // Every employee's history at once; the first failure ends the report (the others still
  // finish and are ignored).
  const attendance = await Promise.all(
    employees.map(async (employee) => {
      const reply = await fetchAttendanceHistory(inputs.token, { employeeId: employee.id, ...query });
      if (!reply.ok) throw new Error(`Failed to load report attendance for ${employee.name}`);
      return { employee, rows: attendanceRecords(reply.body) };
    }),
  );
  return saveHrReportPdf(buildProgressReportPayload(attendance, period, expected, now));
}

// The settings loader fills in "LKR" when the backend has no currency.
const currencyOf = (value: unknown) => (typeof value === 'string' && value ? value : 'LKR');

export async function runDetailsReport(inputs: ReportInputs, scope: DetailsScope, now: Date): Promise<string> {
  const payload = buildEmployeeDetailsReportPayload(inputs.employees, scope, currencyOf(inputs.settings.payrollCurrency), now);
  if (!payload) throw new Error('Please select an employee to include in the report.');
  return saveEmployeeDetailsReportPdf(payload);
}
