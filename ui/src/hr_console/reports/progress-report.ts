// The Employee Progress Report's figures and payload: worked, missing and idle time and
// productivity per employee over a period, ranked, with the top five. Pure: the employees, their
// attendance rows, the period, the expected time and the clock are all given.
import { formatHoursMinutes, roleLabel, shortDisplayName } from '../../shared/hr-text';
import { formatClockTime, formatLongDate } from '../../shared/time';
import type { EmployeeRecord } from '../kit/types';
import type { AttendanceRecord } from './attendance-history';
import type { ReportPeriod } from './report-period';

export interface ReportMetric {
  label: string;
  value: string;
}

export interface ReportEmployee {
  id: number;
  name: string;
  email: string;
  role: string;
  worked: string;
  missing: string;
  idle: string;
  productivity: string;
}

export interface HrReportPayload {
  filename: string;
  generated_date: string;
  generated_time: string;
  period: string;
  top_employees: ReportMetric[];
  employees: ReportEmployee[];
}

export interface ProgressFigures {
  worked: number;
  idle: number;
  productive: number;
  missing: number;
  productivity: number; // a whole percentage
}

// The period's figures of one employee from their attendance rows. Productivity is productive
// time against the expected time (at most 100 %); with no expected time (no working day in the
// range) it is the mean of the rows' scores, unclamped above. Rounding is half up, and the
// division comes last so that a half is exactly a half (4176 s of 28800 s is 14.5 %, not 14.4999).
export function progressFigures(rows: readonly AttendanceRecord[], expected: number): ProgressFigures {
  let worked = 0;
  let idle = 0;
  let productive = 0;
  let scores = 0;
  for (const row of rows) {
    worked += row.workedSeconds;
    idle += row.idleSeconds;
    productive += row.productiveSeconds;
    scores += row.productivityScore;
  }
  const productivity =
    expected > 0
      ? Math.min(100, Math.round((productive * 100) / expected))
      : Math.max(0, Math.round(scores / Math.max(rows.length, 1)));
  return { worked, idle, productive, productivity, missing: Math.max(0, expected - worked) };
}

export interface EmployeeAttendance {
  employee: EmployeeRecord;
  rows: readonly AttendanceRecord[];
}

const collator = new Intl.Collator();

export function buildProgressReportPayload(
  attendance: readonly EmployeeAttendance[],
  period: ReportPeriod,
  expected: number,
  now: Date,
): HrReportPayload {
  const ranked = attendance
    .map(({ employee, rows }) => ({ employee, figures: progressFigures(rows, expected) }))
    .sort(
      (a, b) =>
        b.figures.productivity - a.figures.productivity ||
        b.figures.worked - a.figures.worked ||
        collator.compare(a.employee.name ?? '', b.employee.name ?? ''),
    );
  return {
    filename: `veraro-zuzova-employee-progress-${period.filenameSuffix}.pdf`,
    generated_date: formatLongDate(now),
    generated_time: formatClockTime(now),
    period: period.label,
    top_employees: ranked.slice(0, 5).map(({ employee, figures }, index) => ({
      label: `${index + 1}. ${shortDisplayName(employee.name)}`,
      value: `${figures.productivity}%`,
    })),
    employees: ranked.map(({ employee, figures }) => ({
      id: employee.id,
      name: shortDisplayName(employee.name),
      email: employee.email ?? '',
      role: roleLabel(employee.role),
      worked: formatHoursMinutes(figures.worked),
      missing: formatHoursMinutes(figures.missing),
      idle: formatHoursMinutes(figures.idle),
      productivity: `${figures.productivity}%`,
    })),
  };
}
