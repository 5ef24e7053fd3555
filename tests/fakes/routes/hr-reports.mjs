// The attendance history the progress report sums (GET /attendance/history): one row per day of
// the requested range from the seeded organisation's history. Working days are listed whether
// or not the employee came; weekend days only when the employee worked. Days outside the seeded
// window have no rows.
import { isDateKey, invalid, nowMs } from '../lib/employee-time.mjs';
import { attendanceRowOf, historyKeys, isWeekend } from '../lib/org-seed.mjs';
import { requireHr } from './hr-employees.mjs';

const periods = ['day', 'week', 'month', 'year'];

export function register(router, state) {
  router.add('GET', '/attendance/history', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const id = req.query.get('employee_id');
    const period = req.query.get('period');
    const start = req.query.get('start_date');
    const end = req.query.get('end_date');
    if (!/^\d+$/.test(id ?? '')) return invalid('employee_id must be a whole number');
    if (!periods.includes(period)) return invalid('period must be day, week, month or year');
    if (!isDateKey(start) || !isDateKey(end)) return invalid('start_date and end_date must be dates (YYYY-MM-DD)');
    const employee = state.org.byId(id);
    if (!employee) return { status: 404, body: { detail: 'Employee not found' } };
    const now = nowMs(state);
    const rows = historyKeys(now)
      .filter((key) => key >= start && key <= end)
      .map((key) => state.org.dayAt(employee, key, now))
      .filter((day) => !isWeekend(day.date) || day.sessions.length > 0)
      .map(attendanceRowOf);
    return { body: rows };
  });
}
