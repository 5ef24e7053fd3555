// /hours/manual-requests, the employee side: requests for extra or corrected hours on past days;
// /hours/hr/..., the HR side: every employee's requests and HR's own entries, decisions, and HR
// entries for several employees at once. A few seeded requests of the organisation's employees.
import { dateKeyOf, invalid, isClockTime, isDateKey, nowMs, requireUser } from '../lib/employee-time.mjs';
import { requireHr } from './hr-employees.mjs';

const minutesOf = (time) => Number(time.slice(0, 2)) * 60 + Number(time.slice(3, 5));

export function register(router, state) {
  state.manualHours = { requests: [], nextId: 1 };
  state.addManualHours = (email, fields) => {
    const request = {
      id: state.manualHours.nextId++,
      email,
      status: 'Pending',
      created_at: new Date(nowMs(state)).toISOString(),
      approved_at: null,
      ...fields,
    };
    state.manualHours.requests.push(request);
    return request;
  };
  const publicRequest = ({ email, ...request }) => request;
  const employeeOf = (email) => state.org?.employees.find((e) => e.email === email) ?? null;
  const hrView = (request) => {
    const employee = employeeOf(request.email);
    return { ...publicRequest(request), employee_id: employee?.id ?? null, employee_name: employee?.name ?? request.email, employee_email: request.email, employee_role: employee?.role ?? '' };
  };
  // Two pending corrections and one approved, from generated employees (not the sign-in
  // accounts); added when HR first reads the list, once the organisation is seeded.
  let seeded = false;
  const seed = () => {
    if (seeded) return;
    seeded = true;
    const from = (state.org?.employees ?? []).filter((e) => e.works && e.account_role === 'employee' && /^[^@]+\.[^@]+@/.test(e.email));
    const yesterday = dateKeyOf(nowMs(state) - 24 * 3600 * 1000);
    [
      [0, '09:00', '11:30', 2.5, 'Client visit, no laptop', 'Pending'],
      [1, '18:00', '20:00', 2, 'Release support after hours', 'Pending'],
      [2, '08:00', '09:00', 1, 'Forgot to start the timer', 'Approved'],
    ].forEach(([i, start, end, hours, reason, status]) => {
      if (from[i]) state.addManualHours(from[i].email, { date: yesterday, start_time: start, end_time: end, hours, reason, status, entry_source: 'employee' });
    });
  };

  router.add('GET', '/hours/hr/manual-requests', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    seed();
    return { body: state.manualHours.requests.map(hrView).reverse() };
  });

  router.add('PATCH', '/hours/hr/manual-requests/:id', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const request = state.manualHours.requests.find((r) => String(r.id) === req.params.id);
    if (!request) return { status: 404, body: { detail: 'Manual hours request not found' } };
    const { status, rejection_reason: reason } = req.json ?? {};
    if (!['Approved', 'Rejected'].includes(status)) return invalid('status must be Approved or Rejected');
    if (status === 'Rejected' && !(typeof reason === 'string' && reason.trim())) return invalid('A rejection reason is required');
    Object.assign(request, { status, rejection_reason: reason ?? '', approved_at: status === 'Approved' ? new Date(nowMs(state)).toISOString() : null });
    state.notify?.(request.email, {
      title: `Manual hours ${status.toLowerCase()}`,
      message: `Your ${request.hours} h on ${request.date} were ${status.toLowerCase()}.${status === 'Rejected' ? ` Reason: ${reason}` : ''}`,
      category: 'attendance',
      severity: status === 'Approved' ? 'success' : 'warning',
      created_at: new Date(nowMs(state)).toISOString(),
      action_url: 'manual-hours',
    });
    return { body: hrView(request) };
  });

  const entryFields = (body) => {
    const { date, start_time: start, end_time: end, activity_type: activity, reason, notes } = body ?? {};
    if (!isDateKey(date)) return { error: invalid('date must be a date (YYYY-MM-DD)') };
    if (date > dateKeyOf(nowMs(state))) return { error: { status: 400, body: { detail: 'Future dates are not allowed' } } };
    if (!isClockTime(start) || !isClockTime(end) || minutesOf(end) <= minutesOf(start)) return { error: invalid('end_time must be later than start_time (HH:MM)') };
    if (typeof reason !== 'string' || !reason.trim()) return { error: invalid('A reason is required') };
    const hours = Math.round(((minutesOf(end) - minutesOf(start)) / 60) * 100) / 100;
    return { fields: { date, start_time: start, end_time: end, hours, activity_type: activity ?? 'Other', reason, notes: notes ?? null } };
  };

  router.add('POST', '/hours/hr/manual-entries', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const ids = req.json?.employee_ids;
    if (!Array.isArray(ids) || ids.length === 0 || !ids.every(Number.isInteger)) return invalid('employee_ids must be a non-empty list of ids');
    const { error, fields } = entryFields(req.json);
    if (error) return error;
    const employees = ids.map((id) => state.org?.byId(id));
    if (employees.some((e) => !e)) return { status: 404, body: { detail: 'Employee not found' } };
    const created = employees.map((employee) =>
      state.addManualHours(employee.email, { ...fields, status: 'Approved', entry_source: 'hr', created_by_id: ctx.user.id ?? null, created_by_name: ctx.user.full_name ?? 'HR' }),
    );
    return { status: 201, body: created.map(hrView) };
  });

  router.add('PUT', '/hours/hr/manual-entries/:id', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const entry = state.manualHours.requests.find((r) => String(r.id) === req.params.id && r.entry_source === 'hr');
    if (!entry) return { status: 404, body: { detail: 'Manual hours entry not found' } };
    const { error, fields } = entryFields(req.json);
    if (error) return error;
    Object.assign(entry, fields, { updated_at: new Date(nowMs(state)).toISOString() });
    return { body: hrView(entry) };
  });

  router.add('DELETE', '/hours/hr/manual-entries/:id', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const index = state.manualHours.requests.findIndex((r) => String(r.id) === req.params.id && r.entry_source === 'hr');
    if (index < 0) return { status: 404, body: { detail: 'Manual hours entry not found' } };
    state.manualHours.requests.splice(index, 1);
    return { status: 204 };
  });

  router.add('GET', '/hours/manual-requests', (req, ctx) => {
    const refused = requireUser(ctx);
    if (refused) return refused;
    return { body: state.manualHours.requests.filter((r) => r.email === ctx.user.email).map(publicRequest).reverse() };
  });

  router.add('POST', '/hours/manual-requests', (req, ctx) => {
    const refused = requireUser(ctx);
    if (refused) return refused;
    const { date, start_time: start, end_time: end, hours, reason } = req.json ?? {};
    if (!isDateKey(date)) return invalid('date must be a date (YYYY-MM-DD)');
    if (date >= dateKeyOf(nowMs(state))) return { status: 400, body: { detail: 'Manual hours can only be requested for past dates' } };
    if (!isClockTime(start) || !isClockTime(end)) return invalid('start_time and end_time must be HH:MM');
    if (typeof hours !== 'number' || !(hours > 0) || hours > 24) return invalid('hours must be between 0 and 24');
    if (typeof reason !== 'string' || reason.trim() === '') return invalid('A reason is required');
    const request = state.addManualHours(ctx.user.email, { date, start_time: start, end_time: end, hours, reason });
    return { status: 201, body: publicRequest(request) };
  });
}
