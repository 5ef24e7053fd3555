// /leave: the policy the employee console's checks read, the balance, the reason templates and
// the leave requests (one record per leave day; an annual range shares a request_group_id).
// An employee sees and files their own; HR sees everyone's (the seeded organisation's leave days,
// `leaveRows` more with that switch, and what was filed), decides each day, files leave for an
// employee and keeps the reason templates. `state.leave` keeps what was sent.
import { randomUUID } from 'node:crypto';
import { dateKeyOf, invalid, isDateKey, nowMs, requireUser } from '../lib/employee-time.mjs';
import { leaveRowCountOf } from '../lib/org-seed.mjs';
import { requireHr } from './hr-employees.mjs';

const types = ['Annual', 'Casual', 'Medical', 'Short Leave', 'Special Leave'];
const decisions = ['Pending', 'Approved', 'Rejected'];
const templateTypes = ['All', ...types];
const isHrUser = (ctx) => ctx.user && (ctx.user.role === 'hr' || ctx.user.role === 'admin');

function daysBetween(start, end) {
  const keys = [];
  for (let t = Date.parse(`${start}T00:00:00Z`); t <= Date.parse(`${end}T00:00:00Z`); t += 86400000) {
    keys.push(new Date(t).toISOString().slice(0, 10));
  }
  return keys;
}

export function register(router, state, options = {}) {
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
    seeded: null, // the organisation's leave days, made on the first HR read
    nextTemplateId: 4,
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
  // The employee's own days: those filed, then the organisation's seeded days of theirs.
  const mine = (ctx) => state.leave.requests.filter((r) => r.email === ctx.user.email);
  const mineWithSeeded = (ctx) => [...mine(ctx).reverse(), ...seededRows().filter((r) => r.email === ctx.user.email)];

  const seededRows = () => {
    if (!state.leave.seeded) {
      const org = state.org;
      state.leave.seeded = org ? [...org.leaveRequests(), ...org.extraLeaveRows(leaveRowCountOf(options))] : [];
    }
    return state.leave.seeded;
  };
  const employeeByEmail = (email) => state.org?.employees.find((e) => e.email === email) ?? null;
  // A filed request as HR reads it: with the employee's id and name.
  const hrRow = (request) => {
    if (request.employee_id !== undefined) return publicRequest(request);
    const employee = employeeByEmail(request.email);
    return { ...publicRequest(request), employee_id: employee?.id ?? null, employee_name: employee?.name ?? request.email };
  };
  state.leave.find = (id) => [...state.leave.requests, ...seededRows()].find((r) => String(r.id) === String(id)) ?? null;

  // The quotas HR keeps in the company settings (routes/hr-settings.mjs) are the policy the
  // employee reads.
  const policy = () => {
    const settings = state.companySettings ?? {};
    const quota = (key, fallback) => (Number.isFinite(settings[key]) ? settings[key] : fallback);
    const p = state.leave.policy;
    const annualTotal = quota('annualLeaveTotal', p.annualTotal);
    const casualTotal = quota('casualLeaveTotal', p.casualTotal);
    const medicalLeaveTotal = quota('medicalLeaveTotal', p.medicalLeaveTotal);
    const shortLeaveTotal = quota('shortLeaveTotal', p.shortLeaveTotal);
    const shortLeaveHours = quota('shortLeaveHours', p.shortLeaveHours);
    const same = annualTotal === p.annualTotal && casualTotal === p.casualTotal && medicalLeaveTotal === p.medicalLeaveTotal && shortLeaveTotal === p.shortLeaveTotal;
    const description = same ? p.description : `${annualTotal} annual, ${casualTotal} casual and ${medicalLeaveTotal} medical days a year; ${shortLeaveTotal} short leaves a month.`;
    return { annualTotal, casualTotal, shortLeaveTotal, shortLeaveHours, medicalLeaveTotal, description };
  };

  router.add('GET', '/leave/policy', (req, ctx) => requireUser(ctx) ?? { body: policy() });

  // As the company settings put it: pending and approved requests use the balance, rejected ones
  // do not; two medical half days make one day; short leaves are counted by the month.
  router.add('GET', '/leave/balance', (req, ctx) => {
    const refused = requireUser(ctx);
    if (refused) return refused;
    const today = dateKeyOf(nowMs(state));
    const counted = mineWithSeeded(ctx).filter((r) => r.status !== 'Rejected');
    const days = (type, period = today.slice(0, 4)) =>
      counted
        .filter((r) => r.type === type && r.date.startsWith(period))
        .reduce((sum, r) => sum + (type === 'Medical' && r.medical_leave_duration === 'half_day' ? 0.5 : 1), 0);
    const p = policy();
    return {
      body: {
        annual: p.annualTotal,
        casual: p.casualTotal,
        shortLeave: p.shortLeaveTotal,
        medicalLeave: p.medicalLeaveTotal,
        usedAnnual: days('Annual'),
        usedCasual: days('Casual'),
        usedShortLeave: days('Short Leave', today.slice(0, 7)),
        usedMedicalLeave: days('Medical'),
      },
    };
  });

  router.add('GET', '/leave/reason-templates', (req, ctx) => requireUser(ctx) ?? { body: state.leave.templates });

  router.add('GET', '/leave/requests', (req, ctx) => {
    const refused = requireUser(ctx);
    if (refused) return refused;
    if (isHrUser(ctx)) return { body: [...state.leave.requests.map(hrRow).reverse(), ...seededRows().map(publicRequest)] };
    return { body: mineWithSeeded(ctx).map(publicRequest) };
  });

  router.add('PATCH', '/leave/requests/:id', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const request = state.leave.find(req.params.id);
    if (!request) return { status: 404, body: { detail: 'Leave request not found' } };
    const body = req.json ?? {};
    if (!decisions.includes(body.status)) return invalid('status must be Pending, Approved or Rejected');
    request.status = body.status;
    request.rejection_reason = body.status === 'Rejected' ? String(body.rejection_reason ?? '') : null;
    state.recordedVersion = (state.recordedVersion ?? 0) + 1;
    if (request.email && body.status !== 'Pending') {
      state.notify?.(request.email, {
        title: `Leave ${body.status.toLowerCase()}`,
        message: `Your ${request.type} leave on ${request.date} was ${body.status.toLowerCase()}.${request.rejection_reason ? ` Reason: ${request.rejection_reason}` : ''}`,
        category: 'leave',
        severity: body.status === 'Approved' ? 'success' : 'warning',
        created_at: new Date(nowMs(state)).toISOString(),
        action_url: 'leaves',
      });
    }
    return { body: hrRow(request) };
  });

  router.add('POST', '/leave/reason-templates', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const checked = checkTemplate(req.json ?? {}, true);
    if (checked.detail) return invalid(checked.detail);
    const template = { id: state.leave.nextTemplateId++, ...checked };
    state.leave.templates.push(template);
    return { status: 201, body: template };
  });

  router.add('PATCH', '/leave/reason-templates/:id', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const template = state.leave.templates.find((t) => String(t.id) === req.params.id);
    if (!template) return { status: 404, body: { detail: 'Template not found' } };
    const checked = checkTemplate(req.json ?? {}, false);
    if (checked.detail) return invalid(checked.detail);
    Object.assign(template, checked);
    return { body: template };
  });

  router.add('POST', '/leave/requests', (req, ctx) => {
    const refused = requireUser(ctx);
    if (refused) return refused;
    const body = req.json ?? {};
    if (isHrUser(ctx) && body.employeeId !== undefined) return fileForEmployee(body);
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

  // HR files one leave day for an employee.
  function fileForEmployee(body) {
    const employee = state.org?.byId(body.employeeId);
    if (!employee) return { status: 404, body: { detail: 'Employee not found' } };
    if (!types.includes(body.type)) return invalid('Unknown leave type');
    if (!isDateKey(body.date)) return invalid('date must be a date (YYYY-MM-DD)');
    if (body.date < dateKeyOf(nowMs(state))) return { status: 400, body: { detail: 'Leave date cannot be in the past' } };
    if (typeof body.reason !== 'string' || body.reason.trim() === '') return invalid('A reason is required');
    const duration = body.medical_leave_duration ?? body.medicalLeaveDuration;
    if (body.type === 'Medical' && !['half_day', 'full_day'].includes(duration)) return invalid('medical_leave_duration must be half_day or full_day');
    if (body.type === 'Short Leave' && !(Number(body.hours) > 0)) return invalid('hours must be a positive number');
    const request = state.addLeaveRequest(employee.email, {
      type: body.type,
      date: body.date,
      hours: body.type === 'Short Leave' ? Number(body.hours) : null,
      medical_leave_duration: body.type === 'Medical' ? duration : null,
      reason: body.reason,
      filed_by_hr: true,
    });
    return { status: 201, body: hrRow(request) };
  }
}

// A template's fields from a POST (all five, checked) or a PATCH (any of them).
function checkTemplate(body, whole) {
  const out = {};
  const has = (key) => whole || body[key] !== undefined;
  if (has('name')) {
    if (typeof body.name !== 'string' || !body.name.trim()) return { detail: 'name is required' };
    if (body.name.length > 120) return { detail: 'name is at most 120 characters' };
    out.name = body.name.trim();
  }
  if (has('leave_type')) {
    const type = body.leave_type ?? 'All';
    if (!templateTypes.includes(type)) return { detail: 'Unknown leave type' };
    out.leave_type = type;
  }
  if (has('default_reason')) {
    if (typeof body.default_reason !== 'string' || !body.default_reason.trim()) return { detail: 'default_reason is required' };
    if (body.default_reason.length > 1000) return { detail: 'default_reason is at most 1000 characters' };
    out.default_reason = body.default_reason.trim();
  }
  if (has('is_active')) out.is_active = body.is_active !== false;
  if (has('display_order')) out.display_order = Number(body.display_order) || 0;
  return out;
}
