// The HR console's analytics, computed from the seeded organisation's history: the team's
// average hours of this week (/analytics/team-hours), one employee's worked-versus-missing trend
// (/analytics/attendance-trend) and the applications an employee used on a day
// (/tracking/hr/app-activity).
import { dateKeyOf, invalid, isDateKey, nowMs } from '../lib/employee-time.mjs';
import { requireHr } from './hr-employees.mjs';
import { attendanceRowOf, historyKeys, weekdayOfKey } from '../lib/org-seed.mjs';

const weekdayNames = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];
const monthNames = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
const hoursOf = (seconds) => Math.round((seconds / 3600) * 100) / 100;

// The date keys from Monday of this week to today.
function thisWeekKeys(now) {
  const keys = historyKeys(now, 7);
  const today = keys.at(-1);
  const sinceMonday = (weekdayOfKey(today) + 6) % 7;
  return keys.slice(keys.length - 1 - sinceMonday);
}

function employeeOf(org, query) {
  const id = Number(query.get('employee_id'));
  if (!Number.isSafeInteger(id) || id <= 0) return { error: invalid('employee_id must be a whole number') };
  const employee = org.byId(id);
  return employee ? { employee } : { error: { status: 404, body: { detail: 'Employee not found' } } };
}

// Rows of the trend: the last seven days by weekday, the days of this month, or the months of
// this year up to the current one.
function trendRows(org, employee, period, now) {
  const today = dateKeyOf(now);
  const rows = org.history(employee, now).map(attendanceRowOf);
  const buckets = new Map();
  const keys =
    period === 'week'
      ? historyKeys(now, 7).map((key) => [key, weekdayNames[weekdayOfKey(key)]])
      : period === 'month'
        ? rows.filter((r) => r.date.slice(0, 7) === today.slice(0, 7)).map((r) => [r.date, String(Number(r.date.slice(8)))])
        : null;
  if (keys) for (const [, name] of keys) buckets.set(name, { worked: 0, missing: 0 });
  else for (let m = 0; m < Number(today.slice(5, 7)); m += 1) buckets.set(monthNames[m], { worked: 0, missing: 0 });
  const nameOfKey = keys ? new Map(keys) : null;
  for (const row of rows) {
    const name = nameOfKey ? nameOfKey.get(row.date) : row.date.slice(0, 4) === today.slice(0, 4) ? monthNames[Number(row.date.slice(5, 7)) - 1] : null;
    const bucket = name && buckets.get(name);
    if (!bucket) continue;
    bucket.worked += row.worked_seconds;
    bucket.missing += row.missing_seconds;
  }
  return [...buckets].map(([name, b]) => ({ name, worked: hoursOf(b.worked), missing: hoursOf(b.missing) }));
}

// The day's segments joined per application, window title and idleness, longest first.
function appActivity(day) {
  const joined = new Map();
  for (const segment of day.activity) {
    const key = JSON.stringify([segment.app_name, segment.window_title, segment.is_idle]);
    const item = joined.get(key);
    if (!item) {
      const { app_name, window_title, is_idle, duration_seconds, first_seen, last_seen } = segment;
      joined.set(key, { app_name, window_title, is_idle, duration_seconds, first_seen, last_seen });
      continue;
    }
    item.duration_seconds += segment.duration_seconds;
    if (segment.first_seen < item.first_seen) item.first_seen = segment.first_seen;
    if (segment.last_seen > item.last_seen) item.last_seen = segment.last_seen;
  }
  const items = [...joined.values()].sort((a, b) => b.duration_seconds - a.duration_seconds);
  return { items, total_seconds: items.reduce((sum, item) => sum + item.duration_seconds, 0) };
}

export function register(router, state) {
  router.add('GET', '/analytics/team-hours', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    if (req.query.get('period') !== 'week') return invalid('period must be week');
    const org = state.org;
    const now = nowMs(state);
    const team = org.employees.filter((e) => e.is_active !== false && e.account_role === 'employee');
    return {
      body: thisWeekKeys(now).map((key) => {
        const worked = team.reduce((sum, employee) => sum + org.dayAt(employee, key, now).workedSeconds, 0);
        return { day: weekdayNames[weekdayOfKey(key)], hours: team.length ? hoursOf(worked / team.length) : 0 };
      }),
    };
  });

  router.add('GET', '/analytics/attendance-trend', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const period = req.query.get('period');
    if (!['week', 'month', 'year'].includes(period)) return invalid('period must be week, month or year');
    const org = state.org;
    const { employee, error } = employeeOf(org, req.query);
    if (error) return error;
    return { body: trendRows(org, employee, period, nowMs(state)) };
  });

  router.add('GET', '/tracking/hr/app-activity', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const date = req.query.get('date_value');
    if (!isDateKey(date)) return invalid('date_value must be a date (YYYY-MM-DD)');
    const org = state.org;
    const { employee, error } = employeeOf(org, req.query);
    if (error) return error;
    return { body: appActivity(org.dayAt(employee, date, nowMs(state))) };
  });
}
