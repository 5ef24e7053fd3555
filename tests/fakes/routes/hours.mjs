// /hours/manual-requests, the employee side: requests for extra or corrected hours on past days.
import { dateKeyOf, invalid, isClockTime, isDateKey, nowMs, requireUser } from '../lib/employee-time.mjs';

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
