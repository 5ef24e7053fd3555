// The employee's own attendance and worked-hours analytics (/attendance/me/day and
// /analytics/worked-hours), computed from the tracking sessions and approved manual hours,
// with punches and whole replies a test may seed.
import { clockTextOf, dateKeyOf, hourTextOf, invalid, isDateKey, nowMs, requireUser, weekdayOf } from '../lib/employee-time.mjs';

const requiredSeconds = 8 * 3600;
const weekdays = ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun'];
const months = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

export function register(router, state) {
  state.attendance = {
    punches: [], // { email, date, id, punch_time, state, verify_type, terminal_sn, terminal_alias }
    days: new Map(), // "email|date" -> a whole reply, sent as it is
    workedHours: new Map(), // period -> a whole reply
  };

  const sessionSeconds = (session, now) =>
    session.check_out ? Number(session.total_seconds) || 0 : Math.max(0, Math.floor((now - Date.parse(session.check_in)) / 1000));

  // The employee's record in the organisation (whose generated history they share with HR).
  const employeeOf = (email) => state.org?.employees.find((e) => e.email === email) ?? { email, works: false };

  function dayOf(email, date, now) {
    const day = state.org.dayAt(employeeOf(email), date, now);
    const sessions = day.sessions;
    const manual = (state.manualHours?.requests ?? []).filter((r) => r.email === email && r.date === date && r.status === 'Approved');
    const onLeave = day.leave !== null;
    const rows = [
      ...sessions.map((s) => ({
        id: s.id,
        source: 'Desktop Agent',
        start_time: clockTextOf(s.start),
        stop_time: s.check_out ? clockTextOf(s.end) : null,
        duration_seconds: s.total_seconds,
        state: s.check_out ? 'Completed' : 'Tracking',
      })),
      ...manual.map((r) => ({
        id: `manual-${r.id}`,
        source: 'Manual Request',
        start_time: r.start_time,
        stop_time: r.end_time,
        duration_seconds: Math.round(r.hours * 3600),
        state: 'Manual',
      })),
    ];
    const worked = rows.reduce((sum, r) => sum + r.duration_seconds, 0);
    const status = onLeave ? 'Leave' : sessions.length ? 'Present' : manual.length ? 'Manual' : 'Absent';
    return {
      date,
      status,
      status_note: onLeave ? 'Approved leave' : null,
      first_start: rows[0]?.start_time ?? null,
      last_stop: sessions.length && sessions.at(-1).check_out ? clockTextOf(sessions.at(-1).end) : null,
      total_worked_seconds: worked,
      missing_seconds: onLeave ? 0 : Math.max(0, requiredSeconds - worked),
      sessions: rows,
      biometric_punches: [
        ...day.punches,
        ...state.attendance.punches.filter((p) => p.email === email && p.date === date).map(({ email: _e, date: _d, ...punch }) => punch),
      ],
    };
  }

  router.add('GET', '/attendance/me/day', (req, ctx) => {
    const refused = requireUser(ctx);
    if (refused) return refused;
    const date = req.query.get('date_value');
    if (!isDateKey(date)) return invalid('date_value must be a date (YYYY-MM-DD)');
    const seeded = state.attendance.days.get(`${ctx.user.email}|${date}`);
    return { body: seeded ?? dayOf(ctx.user.email, date, nowMs(state)) };
  });

  router.add('GET', '/analytics/worked-hours', (req, ctx) => {
    const refused = requireUser(ctx);
    if (refused) return refused;
    const period = req.query.get('period');
    if (!['day', 'week', 'month', 'year'].includes(period)) return invalid('period must be day, week, month or year');
    if (state.attendance.workedHours.has(period)) return { body: state.attendance.workedHours.get(period) };
    const now = nowMs(state);
    const today = dateKeyOf(now);
    const buckets = new Map();
    // The sessions recorded, then those of the generated history.
    const employee = employeeOf(ctx.user.email);
    const generated = employee.works
      ? state.historyKeys(now).flatMap((key) => state.org.generatedDayAt(employee, key, now).sessions)
      : [];
    for (const session of [...(state.tracking?.sessions ?? []).filter((s) => s.email === ctx.user.email), ...generated]) {
      const start = Date.parse(session.check_in);
      const key = dateKeyOf(start);
      const ageDays = (Date.parse(`${today}T00:00:00Z`) - Date.parse(`${key}T00:00:00Z`)) / 86400000;
      let name = null;
      if (period === 'day' && key === today) name = hourTextOf(start);
      if (period === 'week' && ageDays >= 0 && ageDays < 7) name = weekdayOf(start);
      if (period === 'month' && key.slice(0, 7) === today.slice(0, 7)) name = String(Number(key.slice(8)));
      if (period === 'year' && key.slice(0, 4) === today.slice(0, 4)) name = months[Number(key.slice(5, 7)) - 1];
      if (name) buckets.set(name, (buckets.get(name) ?? 0) + sessionSeconds(session, now) / 3600);
    }
    const order = period === 'week' ? weekdays : period === 'year' ? months : null;
    const rows = [...buckets].map(([name, hours]) => ({ name, hours: Math.round(hours * 100) / 100 }));
    if (order) rows.sort((a, b) => order.indexOf(a.name) - order.indexOf(b.name));
    return { body: rows };
  });
}
