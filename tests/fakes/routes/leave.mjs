// /leave, the employee side: the policy the console's checks read, the balance, the reason
// templates and the employee's requests (one record per leave day; an annual range shares a
// request_group_id). `state.leave` keeps what was sent.
import { randomUUID } from 'node:crypto';
import { dateKeyOf, invalid, isDateKey, nowMs, requireUser } from '../lib/employee-time.mjs';

const types = ['Annual', 'Casual', 'Medical', 'Short Leave', 'Special Leave'];

function daysBetween(start, end) {
  const keys = [];
  for (let t = Date.parse(`${start}T00:00:00Z`); t <= Date.parse(`${end}T00:00:00Z`); t += 86400000) {
    keys.push(new Date(t).toISOString().slice(0, 10));
  }
  return keys;
}

export function register(router, state) {
  state.leave = {
    policy: {
      annualTotal: 7,
      casualTotal: 7,
      shortLeaveTotal: 2,
      shortLeaveHours: 1.5,
      medicalLeaveTotal: 7,
      description: 'Seven annual, seven casual and seven medical days a year; two short leaves a month.',
    },
    templates: [
      { id: 1, name: 'Family event', leave_type: 'All', default_reason: 'Attending a family event', is_active: true },
      { id: 2, name: 'Doctor visit', leave_type: 'Medical', default_reason: 'Medical appointment', is_active: true },
      { id: 3, name: 'Retired template', leave_type: 'All', default_reason: 'Old', is_active: false },
    ],
    requests: [], // { id, email, request_group_id, type, date, ..., status, created_at }
    nextId: 1,
  };

  state.addLeaveRequest = (email, fields) => {
    const request = {
      id: state.leave.nextId++,
      email,
      request_group_id: null,
      hours: null,
      medical_leave_duration: null,
      special_leave_type: null,
      special_leave_other: null,
      status: 'Pending',
      reason: '',
      rejection_reason: null,
      created_at: new Date(nowMs(state)).toISOString(),
      ...fields,
    };
    state.leave.requests.push(request);
    return request;
  };
  const publicRequest = ({ email, ...request }) => request;
  const mine = (ctx) => state.leave.requests.filter((r) => r.email === ctx.user.email);

  router.add('GET', '/leave/policy', (req, ctx) => requireUser(ctx) ?? { body: state.leave.policy });

  router.add('GET', '/leave/balance', (req, ctx) => {
    const refused = requireUser(ctx);
    if (refused) return refused;
    const year = dateKeyOf(nowMs(state)).slice(0, 4);
    const used = (type) =>
      mine(ctx).filter((r) => r.type === type && r.status === 'Approved' && r.date.startsWith(year)).length;
    const p = state.leave.policy;
    return {
      body: {
        annual: p.annualTotal,
        casual: p.casualTotal,
        shortLeave: p.shortLeaveTotal,
        medicalLeave: p.medicalLeaveTotal,
        usedAnnual: used('Annual'),
        usedCasual: used('Casual'),
        usedShortLeave: used('Short Leave'),
        usedMedicalLeave: used('Medical'),
      },
    };
  });

  router.add('GET', '/leave/reason-templates', (req, ctx) => requireUser(ctx) ?? { body: state.leave.templates });

  router.add('GET', '/leave/requests', (req, ctx) => {
    const refused = requireUser(ctx);
    if (refused) return refused;
    return { body: mine(ctx).map(publicRequest).reverse() };
  });

  router.add('POST', '/leave/requests', (req, ctx) => {
    const refused = requireUser(ctx);
    if (refused) return refused;
    const body = req.json ?? {};
    if (!types.includes(body.type)) return invalid('Unknown leave type');
    if (!isDateKey(body.date)) return invalid('date must be a date (YYYY-MM-DD)');
    if (body.date < dateKeyOf(nowMs(state))) return { status: 400, body: { detail: 'Leave date cannot be in the past' } };
    if (typeof body.reason !== 'string' || body.reason.trim() === '') return invalid('A reason is required');
    if (body.reason_template_id === undefined) return invalid('reason_template_id is required');
    const end = body.type === 'Annual' && isDateKey(body.end_date) ? body.end_date : body.date;
    if (end < body.date) return invalid('end_date is before the start');
    const common = {
      type: body.type,
      hours: body.type === 'Short Leave' ? body.hours ?? null : null,
      medical_leave_duration: body.type === 'Medical' ? body.medical_leave_duration ?? 'full_day' : null,
      special_leave_type: body.type === 'Special Leave' ? body.special_leave_type ?? null : null,
      special_leave_other: body.special_leave_other ?? null,
      reason: body.reason,
      reason_template_id: body.reason_template_id,
      additional_notes: body.additional_notes ?? null,
    };
    const days = daysBetween(body.date, end);
    const group = days.length > 1 ? randomUUID() : null;
    const created = days.map((date) =>
      publicRequest(state.addLeaveRequest(ctx.user.email, { ...common, date, request_group_id: group })),
    );
    return { status: 201, body: body.type === 'Annual' ? created : created[0] };
  });
}
