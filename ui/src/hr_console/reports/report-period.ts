// The progress report's period: the six choices of the dialog, the range each resolves to on the
// organisation's calendar, and the seconds an employee is expected to work in a range.
import { builtInPublicHolidays } from '../../shared/holidays';
import { formatLongDate, toDateKey } from '../../shared/time';
import {
  dateKeyOf,
  daysBetween,
  lastDayOfMonth,
  middayOfKey,
  monthYearText,
  parseDateKey,
  parseMonthText,
  shiftDateKey,
  weekdayOfKey,
} from './report-calendar';

export type ReportPeriodId = 'today' | 'day' | 'week' | 'month' | 'custom_month' | 'year';

// In the order of the dialog's grid.
export const reportPeriodChoices: ReadonlyArray<{ id: ReportPeriodId; label: string; note: string }> = [
  { id: 'today', label: 'Today', note: 'Current day attendance and screenshots' },
  { id: 'day', label: 'Specific Day', note: 'Pick one completed day' },
  { id: 'week', label: 'This Week', note: 'Monday to today' },
  { id: 'month', label: 'This Month', note: 'Month start to today' },
  { id: 'custom_month', label: 'Full Month', note: 'Pick any month' },
  { id: 'year', label: 'This Year', note: 'Year start to today' },
];

export interface ReportPeriod {
  label: string;
  startDate: string;
  endDate: string;
  filenameSuffix: string;
}

export interface ReportPeriodChoice {
  periodId: ReportPeriodId;
  reportDay: string; // YYYY-MM-DD or empty
  reportMonth: string; // YYYY-MM or empty
}

// The `period` query of the attendance history for each choice.
export function historyPeriodOf(id: ReportPeriodId): 'day' | 'week' | 'month' | 'year' {
  if (id === 'year') return 'year';
  if (id === 'week') return 'week';
  if (id === 'month' || id === 'custom_month') return 'month';
  return 'day';
}

const longDateOfKey = (key: string) => formatLongDate(middayOfKey(key));

// The range of the chosen period on the organisation's calendar as of `now`; null when the choice
// needs a day or a month that is empty or not a real one. End dates never pass today.
export function resolveReportPeriod(choice: ReportPeriodChoice, now: Date): ReportPeriod | null {
  const today = toDateKey(now);
  const clamp = (end: string) => (end > today ? today : end);
  const { year, month } = parseDateKey(today)!;
  switch (choice.periodId) {
    case 'today':
      return { label: `Today - ${longDateOfKey(today)}`, startDate: today, endDate: today, filenameSuffix: today };
    case 'week': {
      const start = shiftDateKey(today, -((weekdayOfKey(today) + 6) % 7));
      return {
        label: `This week - ${start} to ${today}`,
        startDate: start,
        endDate: today,
        filenameSuffix: `${start}-to-${today}`,
      };
    }
    case 'month': {
      const start = dateKeyOf(year, month, 1);
      return {
        label: `This month - ${monthYearText(year, month)}`,
        startDate: start,
        endDate: today,
        filenameSuffix: start.slice(0, 7),
      };
    }
    case 'year':
      return {
        label: `This year - ${String(year).padStart(4, '0')}`,
        startDate: dateKeyOf(year, 1, 1),
        endDate: today,
        filenameSuffix: String(year).padStart(4, '0'),
      };
    case 'day': {
      // The day goes into the file name and the requests: only a real date is taken.
      if (!parseDateKey(choice.reportDay)) return null;
      const day = choice.reportDay;
      return { label: `Selected day - ${longDateOfKey(day)}`, startDate: day, endDate: clamp(day), filenameSuffix: day };
    }
    case 'custom_month': {
      const chosen = parseMonthText(choice.reportMonth);
      if (!chosen) return null;
      return {
        label: `Full month - ${monthYearText(chosen.year, chosen.month)}`,
        startDate: dateKeyOf(chosen.year, chosen.month, 1),
        endDate: clamp(dateKeyOf(chosen.year, chosen.month, lastDayOfMonth(chosen.year, chosen.month))),
        filenameSuffix: choice.reportMonth,
      };
    }
    default:
      return null;
  }
}

// The company settings' working-time keys, as loaded (each read as a number here).
export interface WorkingTimePolicy {
  requiredDailyHours?: unknown;
  workingDaysPerWeek?: unknown;
}

// Seconds expected of an employee from `start` to `end` (both included): working weekdays that
// are neither a built-in holiday nor the date of any calendar item the backend lists (whatever
// its category), times the required daily hours. Null when either key is empty.
export function expectedWorkSeconds(
  start: string,
  end: string,
  calendarItems: ReadonlyArray<{ date?: unknown }>,
  policy: WorkingTimePolicy,
): number | null {
  if (!start || !end) return null;
  const nonWorking = new Set<unknown>(builtInPublicHolidays.map((holiday) => holiday.date));
  for (const item of calendarItems) nonWorking.add(item.date);
  const perWeek = Number(policy.workingDaysPerWeek);
  const lastWeekday = perWeek >= 7 ? 7 : perWeek === 6 ? 6 : 5; // Monday = 1 ... Sunday = 7
  let days = 0;
  for (const key of daysBetween(start, end)) {
    const weekday = weekdayOfKey(key) || 7;
    if (weekday <= lastWeekday && !nonWorking.has(key)) days += 1;
  }
  const hours = Number(policy.requiredDailyHours);
  return days * (Number.isFinite(hours) && hours !== 0 ? hours : 8) * 3600;
}
