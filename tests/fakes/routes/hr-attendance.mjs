// /attendance/day, the HR side: one employee's attendance on one date as the backend computes it
// from the seeded history (tracking sessions, approved manual hours, leave and the fingerprint
// punches of the attendance terminal). A test may seed a whole reply in `state.hrAttendance.days`.
import { clockTextOf, invalid, isDateKey, nowMs } from '../lib/employee-time.mjs';
import { requireHr } from './hr-employees.mjs';
import { REQUIRED_SECONDS, isWeekend } from '../lib/org-seed.mjs';

function attendanceDay(state, employee, date, now) {
  const day = state.org.dayAt(employee, date, now);
  const manual = (state.manualHours?.requests ?? []).filter((r) => r.email === employee.email && r.date === date && r.status === 'Approved');
  const sessions = [
    ...day.sessions.map((s) => ({
      id: s.id,
      source: 'Desktop Agent',
      start_time: clockTextOf(s.start),
      stop_time: s.check_out ? clockTextOf(s.end) : null,
      duration_seconds: s.total_seconds,
      state: s.is_active ? 'Tracking' : 'Completed',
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
  const worked = sessions.reduce((sum, s) => sum + s.duration_seconds, 0);
  const required = day.leave || isWeekend(date) ? 0 : REQUIRED_SECONDS;
  const status = day.leave ? 'Leave' : day.sessions.length ? 'Present' : manual.length ? 'Manual' : isWeekend(date) ? 'Weekend' : 'Absent';
  const last = day.sessions.at(-1);
  return {
    date,
    employee_id: employee.id,
    employee_name: employee.name,
    status,
    status_note: day.leave ? `${day.leave.type} leave (${day.leave.status})` : status === 'Weekend' ? 'Not a working day' : null,
    first_start: sessions[0]?.start_time ?? null,
    last_stop: last && last.check_out ? clockTextOf(last.end) : null,
    total_worked_seconds: worked,
    missing_seconds: Math.max(0, required - worked),
    required_seconds: required,
    sessions,
    biometric_punches: day.punches,
  };
}

export function register(router, state) {
  state.hrAttendance = { days: new Map() }; // "employeeId|date" -> a whole reply, sent as it is

  router.add('GET', '/attendance/day', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const id = Number(req.query.get('employee_id'));
    const date = req.query.get('date_value');
    if (!Number.isSafeInteger(id) || id <= 0) return invalid('employee_id must be a whole number');
    if (!isDateKey(date)) return invalid('date_value must be a date (YYYY-MM-DD)');
    const seeded = state.hrAttendance.days.get(`${id}|${date}`);
    if (seeded) return { body: seeded };
    const employee = state.org.byId(id);
    if (!employee) return { status: 404, body: { detail: 'Employee not found' } };
    return { body: attendanceDay(state, employee, date, nowMs(state)) };
  });
}
