// /employees, the HR side: the directory with the live figures the backend computes from each
// employee's history (lib/org-seed.mjs), creation, professional details and employment status,
// the screenshot policy of many at once, the release of a registered device and HR access.
// Also the placeholder images under /static/ that the seeded screenshots point to.
import { attendanceRowOf, historyKeys, seedOrganisation } from '../lib/org-seed.mjs';
import { dateKeyOf, invalid, isDateKey, nowMs } from '../lib/employee-time.mjs';

const designatedHrEmail = (process.env.VZ_DESIGNATED_HR_EMAIL || 'hr@veraro.test').trim().toLowerCase();
const statuses = ['active', 'notice_period', 'left_company', 'terminated'];
const clockText = new Intl.DateTimeFormat('en-US', { timeZone: 'Asia/Colombo', hour: '2-digit', minute: '2-digit', hour12: true });

// HR and administrator accounts only.
export function requireHr(ctx) {
  if (!ctx.user) return ctx.unauthorized();
  if (ctx.user.role !== 'hr' && ctx.user.role !== 'admin') return { status: 403, body: { detail: 'HR access required' } };
  return null;
}

const sum = (list, of) => list.reduce((total, item) => total + of(item), 0);
// "2026-12-16 09:02 AM" in the organisation's zone.
const shownTime = (iso) => (iso ? `${dateKeyOf(Date.parse(iso))} ${clockText.format(new Date(iso))}` : null);

function mondayKey(todayKey) {
  const date = new Date(`${todayKey}T00:00:00Z`);
  date.setUTCDate(date.getUTCDate() - ((date.getUTCDay() + 6) % 7));
  return date.toISOString().slice(0, 10);
}

// The directory item with the live fields of `now`.
function withFigures(org, employee, now) {
  const { works, department, ...record } = employee;
  const days = org.history(employee, now);
  const todayKey = dateKeyOf(now);
  const today = days.at(-1);
  const weekStart = mondayKey(todayKey);
  const monthStart = `${todayKey.slice(0, 7)}-01`;
  const rows = days.map(attendanceRowOf);
  const worked = sum(days, (d) => d.workedSeconds);
  const idle = sum(days, (d) => d.idleSeconds);
  const apps = new Map();
  let focused = 0;
  for (const day of days) {
    for (const segment of day.activity) {
      if (segment.is_idle) continue;
      apps.set(segment.app_name, (apps.get(segment.app_name) ?? 0) + segment.duration_seconds);
      if (segment.duration_seconds >= 30 * 60) focused += segment.duration_seconds;
    }
  }
  const todaysApps = new Map();
  for (const segment of today.activity) if (!segment.is_idle) todaysApps.set(segment.app_name, (todaysApps.get(segment.app_name) ?? 0) + segment.duration_seconds);
  const top = (map) => [...map].sort((a, b) => b[1] - a[1])[0]?.[0];
  const open = today.sessions.find((s) => s.is_active);
  const current = open && today.activity.at(-1);
  const last = days.flatMap((d) => d.sessions).at(-1);
  const monthRows = rows.filter((r) => r.date >= monthStart);
  const monthlyMissing = sum(monthRows, (r) => r.missing_seconds);
  const salary = Number(record.salary) || 0;
  return {
    ...record,
    // Idle while the latest segment is idle and still going on.
    status: !record.is_active ? 'inactive' : open ? (current?.is_idle && Date.parse(current.last_seen) >= now - 60000 ? 'idle' : 'active') : 'inactive',
    workedToday: today.workedSeconds,
    workedWeek: sum(days.filter((d) => d.date >= weekStart), (d) => d.workedSeconds),
    workedMonth: sum(days.filter((d) => d.date >= monthStart), (d) => d.workedSeconds),
    attendanceHistory: rows.map((r) => ({ date: r.date, workedSeconds: r.worked_seconds })),
    idleDurationToday: today.idleSeconds,
    missingToday: rows.at(-1).missing_seconds,
    productivityScore: worked ? Math.round(((worked - idle) / worked) * 100) : 0,
    focusScore: worked ? Math.round((focused / worked) * 100) : 0,
    mostUsedApp: top(todaysApps) ?? top(apps) ?? 'No activity',
    lastClockIn: shownTime(last?.check_in),
    lastClockOut: shownTime(last?.check_out),
    leaveBalance: { casual: 7, usedCasual: days.filter((d) => d.leave?.type === 'Casual').length },
    monthlyMissingSeconds: monthlyMissing,
    monthlyDeduction: deductionOf(record.id, (salary / (22 * 8 * 3600)) * monthlyMissing),
  };
}

// Whole rupees for most employees; to the cent for every third one (ids 2, 5, 8...), as a
// payroll that counts by the minute would have it.
const deductionOf = (id, amount) => (id % 3 === 2 ? Math.round(amount * 100) / 100 : Math.round(amount));

const text = (value) => (typeof value === 'string' ? value : '');
const dateOrNull = (value) => (isDateKey(value) ? value : null);

export function register(router, state, options = {}) {
  const org = seedOrganisation(state, options);
  // The directory with its figures, worked out once a minute or after a change.
  let cache = { key: '', list: [] };
  const changed = () => {
    cache = { key: '', list: [] };
  };
  state.orgChanged = changed;
  const directory = (now) => {
    const key = `${Math.floor(now / 60000)}|${org.recordedKey()}`;
    if (cache.key !== key) cache = { key, list: org.employees.map((e) => withFigures(org, e, now)) };
    return cache.list;
  };
  const userOf = (employee) => state.findUser?.(employee.email) ?? null;
  // The employee's own profile edits (POST /auth/me) show in the directory.
  state.profileChanged = (user) => {
    const employee = org.employees.find((e) => e.email === user.email);
    if (!employee) return;
    employee.name = user.full_name;
    employee.profile_image_url = user.profile_image_url ?? null;
    if (isDateKey(user.joining_date)) employee.joinedDate = user.joining_date;
    changed();
  };
  // A new e-mail address moves what the employee recorded with it.
  const moveRecords = (from, to) => {
    const lists = [state.tracking?.sessions, state.leave?.requests, state.leave?.seeded, state.manualHours?.requests, state.support?.tickets];
    for (const list of lists) for (const item of list ?? []) if (item.email === from) item.email = to;
    for (const [installation, email] of state.installations ?? []) if (email === from) state.installations.set(installation, to);
    if (state.notifications?.has(from)) {
      state.notifications.set(to, state.notifications.get(from));
      state.notifications.delete(from);
    }
    state.recordedVersion = (state.recordedVersion ?? 0) + 1;
  };

  router.add('GET', '/employees', (req, ctx) => requireHr(ctx) ?? { body: directory(nowMs(state)) });

  router.add('POST', '/employees', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const body = req.json ?? {};
    const name = text(body.name).trim();
    const email = text(body.email).trim().toLowerCase();
    if (!name) return invalid('name is required');
    if (!/^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(email)) return invalid('A valid email is required');
    if (text(body.temporaryPassword).length < 6) return invalid('temporaryPassword must be at least 6 characters');
    if (!isDateKey(body.joinDate)) return invalid('joinDate must be a date (YYYY-MM-DD)');
    if (state.findUser(email)) return { status: 400, body: { detail: 'Email already registered' } };
    const user = state.addUser({ email, full_name: name, role: 'employee', password: body.temporaryPassword, joining_date: body.joinDate });
    const address = body.address ?? {};
    const record = {
      id: user.id,
      name,
      nameWithInitial: text(body.nameWithInitial),
      email,
      phone: text(body.phone),
      dob: dateOrNull(body.dob),
      nic: text(body.nic),
      address: { line1: text(address.line1), line2: text(address.line2), city: text(address.city), postalCode: text(address.postalCode) },
      role: text(body.role),
      department: '',
      account_role: 'employee',
      is_active: true,
      assigned_hr: false,
      joinedDate: body.joinDate,
      employment_status: 'active',
      notice_period_start_date: null,
      notice_period_end_date: null,
      separation_date: null,
      termination_date: null,
      salary: Number(body.salary) || 0,
      screenshots_enabled: true,
      profile_image_url: null,
      leaveBalance: { casual: 7, usedCasual: 0 },
      works: false, // no history yet
    };
    org.employees.push(record);
    changed();
    return { status: 201, body: withFigures(org, record, nowMs(state)) };
  });

  // Before /employees/:id, which would take "screenshot-policy" for an id.
  router.add('PATCH', '/employees/screenshot-policy', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const { employee_ids: ids, screenshots_enabled: enabled } = req.json ?? {};
    if (!Array.isArray(ids) || !ids.every(Number.isInteger)) return invalid('employee_ids must be a list of ids');
    if (typeof enabled !== 'boolean') return invalid('screenshots_enabled must be true or false');
    let updated = 0;
    for (const id of new Set(ids)) {
      const employee = org.byId(id);
      if (!employee) continue;
      employee.screenshots_enabled = enabled;
      const user = userOf(employee);
      if (user) user.screenshots_enabled = enabled;
      updated += 1;
    }
    changed();
    return { body: { updated_count: updated, screenshots_enabled: enabled } };
  });

  router.add('PATCH', '/employees/:id', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const employee = org.byId(req.params.id);
    if (!employee) return { status: 404, body: { detail: 'Employee not found' } };
    const body = req.json ?? {};
    if ('name' in body && !text(body.name).trim()) return invalid('name is required');
    if ('employment_status' in body && !statuses.includes(body.employment_status)) return invalid('Unknown employment_status');
    for (const key of ['joining_date', 'notice_period_start_date', 'notice_period_end_date', 'separation_date', 'termination_date']) {
      if (body[key] !== undefined && body[key] !== null && !isDateKey(body[key])) return invalid(`${key} must be a date (YYYY-MM-DD)`);
    }
    if (typeof body.email === 'string') {
      const email = body.email.trim().toLowerCase();
      const other = org.employees.find((e) => e.email === email && e !== employee);
      if (other) return { status: 400, body: { detail: 'Email already registered' } };
      const user = userOf(employee);
      if (user) user.email = email;
      if (email !== employee.email) moveRecords(employee.email, email);
      employee.email = email;
    }
    for (const key of ['name', 'role']) if (typeof body[key] === 'string') employee[key] = body[key];
    if (body.joining_date) employee.joinedDate = body.joining_date;
    for (const key of ['employment_status', 'notice_period_start_date', 'notice_period_end_date', 'separation_date', 'termination_date']) {
      if (key in body) employee[key] = body[key];
    }
    if (typeof body.screenshots_enabled === 'boolean') employee.screenshots_enabled = body.screenshots_enabled;
    const user = userOf(employee);
    if (user) {
      user.full_name = employee.name;
      user.screenshots_enabled = employee.screenshots_enabled;
      user.joining_date = employee.joinedDate;
    }
    changed();
    return { body: withFigures(org, employee, nowMs(state)) };
  });

  router.add('POST', '/employees/:id/reset-device', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const employee = org.byId(req.params.id);
    if (!employee) return { status: 404, body: { detail: 'Employee not found' } };
    for (const [installation, email] of state.installations ?? []) if (email === employee.email) state.installations.delete(installation);
    return { body: { message: `Device registration released for ${employee.name}.` } };
  });

  function setHrAccess(req, ctx, granted) {
    const refused = requireHr(ctx);
    if (refused) return refused;
    if (ctx.user.email !== designatedHrEmail) return { status: 403, body: { detail: 'Only the designated HR account can change HR access' } };
    const employee = org.byId(req.params.id);
    if (!employee) return { status: 404, body: { detail: 'Employee not found' } };
    if (employee.account_role !== 'employee') return { status: 400, body: { detail: 'Only employees can be assigned as HR' } };
    employee.assigned_hr = granted;
    const user = userOf(employee);
    if (user) {
      user.assigned_hr = granted;
      user.role = granted ? 'hr' : 'employee';
    }
    changed();
    return { body: { id: employee.id, name: employee.name, assigned_hr: granted } };
  }
  router.add('POST', '/employees/:id/assign-hr', (req, ctx) => setHrAccess(req, ctx, true));
  router.add('POST', '/employees/:id/unassign-hr', (req, ctx) => setHrAccess(req, ctx, false));

  // The seeded screenshots' images: a small picture naming the screenshot.
  router.add('GET', '/static/screenshots/:file', (req) => {
    const match = /^(\d+)\.svg$/.exec(req.params.file);
    if (!match) return { status: 404, body: { detail: 'Not Found' } };
    const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="320" height="180" viewBox="0 0 320 180"><rect width="320" height="180" fill="#1e293b"/><rect x="12" y="12" width="296" height="22" rx="4" fill="#7A007E"/><text x="160" y="110" fill="#F39200" font-family="sans-serif" font-size="18" text-anchor="middle">Screenshot ${match[1]}</text></svg>`;
    return { body: svg, headers: { 'content-type': 'image/svg+xml', 'cache-control': 'max-age=3600' } };
  });

  state.historyKeys = (now = nowMs(state)) => historyKeys(now);
}
