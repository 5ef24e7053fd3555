// The fake backend's organisation: the employee directory the HR console reads, and a working
// history for every employee over the last 30 days (tracking sessions, application activity,
// idle time, screenshots, fingerprint punches and leave days). Everything is drawn from a
// seeded generator keyed by employee and calendar day, so the same clock always gives the same
// organisation. The size is 12 generated employees besides the sign-in accounts of routes/auth.mjs;
// `startBackend({ employees: N })`, `--employees N` or the environment variable
// VZ_FAKE_EMPLOYEES=N choose another.
import { dateKeyOf, nowMs } from './employee-time.mjs';

export const DEFAULT_EMPLOYEES = 12;
export const HISTORY_DAYS = 30;
export const REQUIRED_SECONDS = 8 * 3600;
const ZONE_OFFSET_MS = 5.5 * 3600 * 1000; // Asia/Colombo, no daylight saving
const DAY_MS = 86400000;

// How many extra leave rows the HR side adds to the seeded ones (`startBackend({ leaveRows: N })`,
// `--leave-rows N` or VZ_FAKE_LEAVE_ROWS=N; none by default).
export function leaveRowCountOf(options = {}) {
  const count = Number(options.leaveRows ?? process.env.VZ_FAKE_LEAVE_ROWS);
  return Number.isInteger(count) && count > 0 ? count : 0;
}

export function employeeCountOf(options = {}) {
  const wanted = options.employees ?? process.env.VZ_FAKE_EMPLOYEES;
  const count = Number(wanted);
  return Number.isInteger(count) && count >= 0 ? count : DEFAULT_EMPLOYEES;
}

// A small fast generator (mulberry32) seeded from a text.
function seeded(text) {
  let h = 2166136261;
  for (let i = 0; i < text.length; i += 1) h = Math.imul(h ^ text.charCodeAt(i), 16777619);
  let a = h >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return {
    next,
    int: (min, max) => min + Math.floor(next() * (max - min + 1)),
    pick: (list) => list[Math.floor(next() * list.length)],
    chance: (p) => next() < p,
  };
}

const firstNames = ['Nuwan', 'Dilani', 'Kasun', 'Tharushi', 'Ruwan', 'Ishara', 'Chamara', 'Sanduni', 'Lahiru', 'Nadeesha', 'Pradeep', 'Hiruni', 'Dinesh', 'Madhavi', 'Supun', 'Anjali', 'Gayan', 'Piumi', 'Thilina', 'Sachini', 'Ravindu', 'Oshadi', 'Janith', 'Kavindya'];
const lastNames = ['Jayasinghe', 'Fernando', 'Wickramasinghe', 'Bandara', 'Rajapaksha', 'Gunawardena', 'Herath', 'Dissanayake', 'Senanayake', 'Karunaratne', 'Weerasinghe', 'Ekanayake', 'Abeysekara', 'Pathirana', 'Samarasinghe', 'de Silva', 'Ratnayake', 'Liyanage'];
const departments = [
  { name: 'Engineering', roles: ['Senior Developer', 'Software Engineer', 'Associate Developer', 'DevOps Engineer', 'Tech Lead'] },
  { name: 'Quality', roles: ['QA Engineer', 'Senior QA Engineer', 'Automation Engineer'] },
  { name: 'Design', roles: ['UI Designer', 'UX Researcher'] },
  { name: 'Product', roles: ['Business Analyst', 'Project Manager', 'Product Owner'] },
  { name: 'Operations', roles: ['IT Support Engineer', 'Accountant', 'Intern'] },
];
const cities = [['Colombo', '00300'], ['Kandy', '20000'], ['Galle', '80000'], ['Negombo', '11500'], ['Kurunegala', '60000'], ['Matara', '81000']];
const apps = [
  { app: 'Code', titles: ['payroll-service — main.ts', 'mobile-app — Settings.tsx', 'reports.py — analytics'] },
  { app: 'Google Chrome', titles: ['Pull request #412 · GitHub', 'Jira — Sprint 48 board', 'Stack Overflow — React state', 'Confluence — Release notes'] },
  { app: 'Slack', titles: ['#engineering', '#general', 'Direct message'] },
  { app: 'Microsoft Teams', titles: ['Daily stand-up', 'Client demo'] },
  { app: 'Figma', titles: ['Checkout flow v3', 'Design system'] },
  { app: 'Terminal', titles: ['ssh build-01', 'npm run test'] },
  { app: 'Microsoft Excel', titles: ['Q4 budget.xlsx', 'Timesheet.xlsx'] },
  { app: 'Postman', titles: ['Orders API'] },
];
const terminal = { sn: 'CQZ7224460123', alias: 'Main Entrance' };

// Milliseconds of a wall-clock time in the organisation's zone on a date key.
export function zonedMs(dateKey, hours, minutes = 0, seconds = 0) {
  const [y, m, d] = dateKey.split('-').map(Number);
  return Date.UTC(y, m - 1, d, hours, minutes, seconds) - ZONE_OFFSET_MS;
}

const dayNumberOf = (dateKey) => Math.round(Date.parse(`${dateKey}T00:00:00Z`) / DAY_MS);
const dateKeyOfDayNumber = (n) => new Date(n * DAY_MS).toISOString().slice(0, 10);
export const weekdayOfKey = (dateKey) => new Date(`${dateKey}T00:00:00Z`).getUTCDay(); // 0 Sunday
export const isWeekend = (dateKey) => [0, 6].includes(weekdayOfKey(dateKey));

// The date keys of the history window ending today (oldest first).
let lastWindow = { day: NaN, keys: [] };
export function historyKeys(now, days = HISTORY_DAYS) {
  // The zone has no daylight saving: its calendar day is the UTC day of the shifted instant.
  const today = Math.floor((now + ZONE_OFFSET_MS) / DAY_MS);
  if (days === HISTORY_DAYS && lastWindow.day === today) return lastWindow.keys;
  const keys = Array.from({ length: days }, (_, i) => dateKeyOfDayNumber(today - days + 1 + i));
  if (days === HISTORY_DAYS) lastWindow = { day: today, keys };
  return keys;
}

// Unique, order-free ids: day number, employee and item number.
const itemId = (base, dateKey, employeeId, n) => base + ((dayNumberOf(dateKey) % 4000) * 1024 + (employeeId % 1024)) * 32 + n;

function makeEmployee(index, id, rng) {
  const first = firstNames[index % firstNames.length];
  const last = lastNames[(index * 7 + Math.floor(index / firstNames.length)) % lastNames.length];
  const suffix = index < firstNames.length ? '' : String(Math.floor(index / firstNames.length) + 1);
  const department = departments[index % departments.length];
  const [city, postalCode] = cities[index % cities.length];
  const joinYear = 2019 + (index % 7);
  const record = {
    id,
    name: `${first} ${last}${suffix ? ` ${suffix}` : ''}`,
    nameWithInitial: `${first[0]}. ${last}`,
    email: `${first}.${last.replace(/\s+/g, '')}${suffix}@veraro.test`.toLowerCase(),
    phone: `07${String(rng.int(10000000, 99999999))}`,
    dob: `${1985 + (index % 15)}-${String(1 + (index % 12)).padStart(2, '0')}-${String(1 + (index % 28)).padStart(2, '0')}`,
    nic: `${1985 + (index % 15)}${String(rng.int(10000000, 99999999))}`,
    address: { line1: `${rng.int(1, 250)} Temple Road`, line2: '', city, postalCode },
    role: rng.pick(department.roles),
    department: department.name,
    account_role: 'employee',
    is_active: true,
    assigned_hr: false,
    joinedDate: `${joinYear}-${String(1 + (index % 12)).padStart(2, '0')}-${String(1 + ((index * 3) % 28)).padStart(2, '0')}`,
    employment_status: 'active',
    notice_period_start_date: null,
    notice_period_end_date: null,
    separation_date: null,
    termination_date: null,
    salary: 90000 + rng.int(0, 40) * 5000,
    screenshots_enabled: true,
    profile_image_url: null,
    leaveBalance: { casual: 7, usedCasual: 0 },
    works: true, // has a working history
  };
  // A mix of employment states and policies, at fixed places so that tests can rely on them.
  if (index % 12 === 3) record.screenshots_enabled = false;
  if (index % 12 === 5) {
    record.employment_status = 'notice_period';
    record.notice_period_start_date = '2026-11-15';
    record.notice_period_end_date = '2027-01-15';
  }
  if (index % 12 === 8) {
    record.employment_status = 'left_company';
    record.separation_date = '2026-10-31';
    record.is_active = false;
    record.works = false;
  }
  if (index % 12 === 10) record.screenshots_enabled = false;
  if (index === 11) record.assigned_hr = true;
  return record;
}

// The record of a sign-in account (routes/auth.mjs) in the directory.
function accountRecord(user) {
  const accountRole = user.role === 'hr' && user.assigned_hr ? 'employee' : user.role;
  return {
    id: user.id,
    name: user.full_name,
    nameWithInitial: user.full_name,
    email: user.email,
    phone: '',
    dob: null,
    nic: '',
    address: { line1: '', line2: '', city: '', postalCode: '' },
    role: user.role === 'employee' ? 'Software Engineer' : user.role === 'hr' ? 'HR Executive' : 'System Administrator',
    department: user.role === 'employee' ? 'Engineering' : 'Administration',
    account_role: accountRole,
    is_active: user.is_active !== false,
    assigned_hr: user.assigned_hr === true,
    joinedDate: user.joining_date ?? '2025-01-06',
    employment_status: 'active',
    notice_period_start_date: null,
    notice_period_end_date: null,
    separation_date: null,
    termination_date: null,
    salary: 150000,
    screenshots_enabled: user.screenshots_enabled !== false,
    profile_image_url: user.profile_image_url ?? null,
    leaveBalance: { casual: 7, usedCasual: 0 },
    // The sign-in accounts have no made-up history: their days are what they record.
    works: false,
  };
}

// The planned day of an employee: sessions, activity, screenshots, punches and leave. The plan
// covers the whole day; `dayAt` cuts it at the clock.
function planDay(employee, dateKey) {
  const rng = seeded(`${employee.id}|${dateKey}`);
  const day = { date: dateKey, leave: null, absent: false, sessions: [], activity: [], screenshots: [], punches: [] };
  if (!employee.works || isWeekend(dateKey)) return day;
  if (employee.joinedDate && dateKey < employee.joinedDate) return day;
  if (rng.chance(0.05)) {
    day.leave = { type: rng.pick(['Casual', 'Medical', 'Annual']), status: 'Approved', reason: rng.pick(['Family event', 'Doctor visit', 'Personal matter']) };
    return day;
  }
  if (rng.chance(0.04)) {
    day.absent = true;
    return day;
  }
  // The day's work: one to three sessions between about 08:15 and 18:45.
  let minute = rng.int(8 * 60 + 15, 9 * 60 + 45);
  const count = rng.int(1, 3);
  for (let s = 0; s < count; s += 1) {
    const length = Math.round(rng.int(6 * 60, 9 * 60) / count);
    const start = zonedMs(dateKey, 0, minute);
    const end = start + length * 60000;
    const sessionId = itemId(100_000_000, dateKey, employee.id, s);
    day.sessions.push({ id: sessionId, start, end });
    // Application segments filling the session, some of them idle.
    let at = start;
    let n = 0;
    while (at < end - 60000 && n < 12) {
      const segment = Math.min(end - at, rng.int(15, 75) * 60000);
      const idle = rng.chance(0.12);
      const app = rng.pick(apps);
      day.activity.push({
        id: itemId(300_000_000, dateKey, employee.id, s * 12 + n),
        session_id: sessionId,
        app_name: idle ? 'Idle' : app.app,
        window_title: idle ? '' : rng.pick(app.titles),
        is_idle: idle,
        start: at,
        end: at + segment,
      });
      at += segment;
      n += 1;
    }
    // Two to four screenshots in the session.
    const shots = rng.int(2, 4);
    for (let k = 0; k < shots; k += 1) {
      const taken = start + Math.floor(((k + rng.next()) / shots) * (end - start));
      const segment = day.activity.find((a) => a.session_id === sessionId && a.start <= taken && taken < a.end);
      const shotId = itemId(700_000_000, dateKey, employee.id, s * 4 + k);
      day.screenshots.push({
        id: shotId,
        session_id: sessionId,
        image_url: `/static/screenshots/${shotId}.svg`,
        captured_at: taken,
        active_app: segment && !segment.is_idle ? segment.app_name : 'Code',
        window_title: segment && !segment.is_idle ? segment.window_title : '',
      });
    }
    minute += length + rng.int(20, 60);
  }
  // Fingerprint punches at the door for most employees.
  if (employee.id % 3 !== 0) {
    const first = day.sessions[0].start - rng.int(2, 9) * 60000;
    const last = day.sessions.at(-1).end + rng.int(1, 6) * 60000;
    day.punches.push({ id: itemId(900_000_000, dateKey, employee.id, 0), time: first, state: 'Check In', verify_type: 1 });
    day.punches.push({ id: itemId(900_000_000, dateKey, employee.id, 1), time: last, state: 'Check Out', verify_type: 1 });
  }
  return day;
}

const iso = (ms) => new Date(ms).toISOString();

function withoutDeleted(day, deleted) {
  if (deleted.size === 0 || !day.screenshots.some((s) => deleted.has(s.id))) return day;
  return { ...day, screenshots: day.screenshots.filter((s) => !deleted.has(s.id)) };
}

// The day as the backend knows it at `now`: sessions not begun are left out, the running one is
// open, and segments, screenshots and punches after `now` do not exist yet.
function cutDay(plan, now, deleted) {
  const sessions = plan.sessions
    .filter((s) => s.start <= now)
    .map((s) => {
      const open = s.end > now;
      const end = open ? now : s.end;
      return {
        id: s.id,
        check_in: iso(s.start),
        check_out: open ? null : iso(s.end),
        total_seconds: Math.floor((end - s.start) / 1000),
        is_active: open,
        start: s.start,
        end,
      };
    });
  const activity = plan.activity
    .filter((a) => a.start < now)
    .map((a) => {
      const end = Math.min(a.end, now);
      return {
        id: a.id,
        session_id: a.session_id,
        app_name: a.app_name,
        window_title: a.window_title,
        is_idle: a.is_idle,
        duration_seconds: Math.floor((end - a.start) / 1000),
        first_seen: iso(a.start),
        last_seen: iso(end),
      };
    });
  const screenshots = plan.screenshots
    .filter((s) => s.captured_at <= now && !deleted.has(s.id))
    .map((s) => ({ ...s, captured_at: iso(s.captured_at) }));
  const punches = plan.punches
    .filter((p) => p.time <= now)
    .map((p) => ({ id: p.id, punch_time: iso(p.time), state: p.state, verify_type: p.verify_type, terminal_sn: terminal.sn, terminal_alias: terminal.alias }));
  const workedSeconds = sessions.reduce((sum, s) => sum + s.total_seconds, 0);
  const idleSeconds = activity.filter((a) => a.is_idle).reduce((sum, a) => sum + a.duration_seconds, 0);
  const status = plan.leave ? 'Leave' : sessions.length ? 'Present' : 'Absent';
  return { date: plan.date, status, leave: plan.leave, sessions, activity, screenshots, punches, workedSeconds, idleSeconds };
}

const emptyPlan = (dateKey) => ({ date: dateKey, leave: null, sessions: [], activity: [], screenshots: [], punches: [] });

// What the employees themselves sent (routes/tracking.mjs, routes/leave.mjs), by e-mail and
// Colombo day: their sessions with the segments, idle periods and screenshots of each, and their
// approved leave. Rebuilt when a list grows; the records are read live, so a stop, an idle end or
// a decision shows at once.
function recordedIndex(state) {
  const tracking = state.tracking ?? { sessions: [], activities: [], idlePeriods: [], screenshots: [] };
  const filed = state.leave?.requests ?? [];
  const key = `${tracking.sessions.length}|${tracking.activities.length}|${tracking.idlePeriods.length}|${tracking.screenshots.length}|${filed.length}|${state.recordedVersion ?? 0}`;
  if (state.recordedCache?.key === key) return state.recordedCache;
  const index = new Map(); // email -> date -> { sessions, leave }
  const slot = (email, date) => {
    if (!index.has(email)) index.set(email, new Map());
    const days = index.get(email);
    if (!days.has(date)) days.set(date, { sessions: [], leave: [] });
    return days.get(date);
  };
  const bySession = (list, of = (item) => item.session_id) => {
    const map = new Map();
    for (const item of list) {
      if (!map.has(of(item))) map.set(of(item), []);
      map.get(of(item)).push(item);
    }
    return map;
  };
  const activities = bySession(tracking.activities);
  const idle = bySession(tracking.idlePeriods);
  const shots = bySession(tracking.screenshots);
  for (const session of tracking.sessions) {
    const item = { session, activities: activities.get(session.id) ?? [], idle: idle.get(session.id) ?? [], shots: shots.get(session.id) ?? [] };
    slot(session.email, dateKeyOf(Date.parse(session.check_in))).sessions.push(item);
  }
  for (const request of filed) if (typeof request.date === 'string') slot(request.email, request.date).leave.push(request);
  state.recordedCache = { key, index };
  return state.recordedCache;
}

// The generated day with what the employee recorded on it added.
function withRecorded(day, recorded, now, deleted) {
  const approved = recorded.leave.find((r) => r.status === 'Approved');
  if (recorded.sessions.length === 0 && !approved) return day;
  const sessions = [...day.sessions];
  const activity = [...day.activity];
  const screenshots = [...day.screenshots];
  for (const { session, activities, idle, shots } of recorded.sessions) {
    const start = Date.parse(session.check_in);
    const end = session.check_out ? Date.parse(session.check_out) : Math.max(start, now);
    sessions.push({
      id: session.id,
      check_in: session.check_in,
      check_out: session.check_out ?? null,
      total_seconds: session.check_out ? Number(session.total_seconds) || 0 : Math.floor((end - start) / 1000),
      is_active: !session.check_out,
      start,
      end,
    });
    for (const segment of activities) {
      const last = Date.parse(segment.recorded_at);
      activity.push({
        id: segment.id,
        session_id: segment.session_id,
        app_name: segment.app_name,
        window_title: segment.window_title,
        is_idle: segment.is_idle,
        duration_seconds: segment.duration_seconds,
        first_seen: iso(last - segment.duration_seconds * 1000),
        last_seen: segment.recorded_at,
      });
    }
    for (const period of idle) {
      const from = Date.parse(period.started_at);
      const to = period.ended_at ? Date.parse(period.ended_at) : Math.max(from, now);
      activity.push({
        id: period.idle_id,
        session_id: period.session_id,
        app_name: 'Idle',
        window_title: '',
        is_idle: true,
        duration_seconds: period.ended_at ? Number(period.duration) || 0 : Math.floor((to - from) / 1000),
        first_seen: period.started_at,
        last_seen: iso(to),
      });
    }
    for (const shot of shots) {
      if (deleted.has(shot.id)) continue;
      screenshots.push({ id: shot.id, session_id: shot.session_id, image_url: shot.image_path, captured_at: shot.captured_at, active_app: shot.app_context ?? '', window_title: '' });
    }
  }
  sessions.sort((a, b) => a.start - b.start);
  activity.sort((a, b) => Date.parse(a.first_seen) - Date.parse(b.first_seen));
  screenshots.sort((a, b) => Date.parse(a.captured_at) - Date.parse(b.captured_at));
  const leave = day.leave ?? (approved ? { type: approved.type, status: 'Approved', reason: approved.reason } : null);
  const workedSeconds = sessions.reduce((sum, s) => sum + s.total_seconds, 0);
  const idleSeconds = activity.filter((a) => a.is_idle).reduce((sum, a) => sum + a.duration_seconds, 0);
  const status = leave ? 'Leave' : sessions.length ? 'Present' : 'Absent';
  return { ...day, status, leave, sessions, activity, screenshots, workedSeconds, idleSeconds };
}

// Seeds `state.org` (call once from a route module's register). The sign-in accounts of
// `state.users` come first; the generated employees are added to `state.users` too, with the
// accounts' common password, so that any of them can sign in.
export function seedOrganisation(state, options = {}) {
  const count = employeeCountOf(options);
  const accounts = (state.users ?? []).map(accountRecord);
  const generated = [];
  for (let i = 0; i < count; i += 1) {
    const id = (state.users?.length ?? 0) + 1;
    const record = makeEmployee(i, id, seeded(`employee|${i}`));
    generated.push(record);
    state.addUser?.({ email: record.email, full_name: record.name, role: 'employee', is_active: record.is_active, joining_date: record.joinedDate, screenshots_enabled: record.screenshots_enabled });
  }
  const plans = new Map(); // "id|date" -> plan
  const deletedShots = new Set();
  const org = {
    employees: [...accounts, ...generated],
    deletedShots,
    byId: (id) => org.employees.find((e) => e.id === Number(id)) ?? null,
    // The day of one employee at the fake's clock (or `now`): the generated day (empty outside
    // the window and for the sign-in accounts) with what the employee recorded on it.
    dayAt(employee, dateKey, now = nowMs(state)) {
      const day = org.generatedDayAt(employee, dateKey, now);
      const recorded = recordedIndex(state).index.get(employee.email)?.get(dateKey);
      return recorded ? withRecorded(day, recorded, now, deletedShots) : day;
    },
    // Changes whenever an employee records something: for the caches of what HR reads.
    recordedKey: () => recordedIndex(state).key,
    // The generated day alone.
    generatedDayAt(employee, dateKey, now = nowMs(state)) {
      const keys = historyKeys(now);
      if (!employee.works || dateKey < keys[0] || dateKey > keys.at(-1)) return cutDay(emptyPlan(dateKey), now, deletedShots);
      const key = `${employee.id}|${dateKey}`;
      let plan = plans.get(key);
      if (!plan) {
        plan = planDay(employee, dateKey);
        plans.set(key, plan);
      }
      // A day that is over no longer changes with the clock: cut it once.
      if (plan.cut) return withoutDeleted(plan.cut, deletedShots);
      const cut = cutDay(plan, now, deletedShots);
      if (now >= zonedMs(dateKey, 24)) plan.cut = cut;
      return cut;
    },
    // Every day of the history window for one employee, oldest first.
    history(employee, now = nowMs(state)) {
      return historyKeys(now).map((key) => org.dayAt(employee, key, now));
    },
    // Leave rows of the window (approved, one per day) and two pending requests ahead.
    leaveRequests(now = nowMs(state)) {
      const rows = [];
      for (const employee of org.employees) {
        if (!employee.works) continue;
        for (const day of org.history(employee, now)) {
          if (day.leave) rows.push({ id: itemId(500_000_000, day.date, employee.id, 0), employee_id: employee.id, employee_name: employee.name, email: employee.email, date: day.date, ...day.leave, type: day.leave.type });
        }
      }
      const ahead = dateKeyOfDayNumber(dayNumberOf(dateKeyOf(now)) + 7);
      org.employees.filter((e) => e.works && e.account_role === 'employee').slice(0, 2).forEach((employee, i) => {
        rows.push({ id: itemId(500_000_000, ahead, employee.id, 1 + i), employee_id: employee.id, employee_name: employee.name, email: employee.email, date: ahead, type: 'Casual', status: 'Pending', reason: 'Family event' });
      });
      return rows;
    },
  };
  // `count` more leave days over the last year and the coming month, for the HR tables: single
  // days of every type and annual ranges of two to five days sharing a request_group_id.
  org.extraLeaveRows = (count, now = nowMs(state)) => {
    const people = org.employees.filter((e) => e.works);
    const today = dayNumberOf(dateKeyOf(now));
    const rows = [];
    for (let i = 0; rows.length < count && people.length > 0; i += 1) {
      const rng = seeded(`leave|${i}`);
      const employee = people[i % people.length];
      const type = rng.pick(['Annual', 'Annual', 'Casual', 'Medical', 'Short Leave', 'Half Day', 'Special Leave']);
      const status = rng.pick(['Approved', 'Approved', 'Rejected', 'Pending']);
      const start = today - rng.int(-30, 365);
      const days = type === 'Annual' ? Math.min(rng.int(1, 5), count - rows.length) : 1;
      const group = days > 1 ? `seed-range-${i}` : null;
      for (let d = 0; d < days; d += 1) {
        rows.push({
          id: 600_000_000 + rows.length,
          employee_id: employee.id,
          employee_name: employee.name,
          email: employee.email,
          request_group_id: group,
          type,
          date: dateKeyOfDayNumber(start + d),
          hours: type === 'Short Leave' ? 1.5 : null,
          medical_leave_duration: type === 'Medical' ? rng.pick(['full_day', 'half_day']) : null,
          special_leave_type: type === 'Special Leave' ? 'Marriage Leave' : null,
          status,
          reason: rng.pick(['Family event', 'Doctor visit', 'Personal matter', 'Travel']),
          rejection_reason: status === 'Rejected' ? 'Team is short-staffed that week' : null,
          created_at: new Date(now - (today - start + 3) * DAY_MS).toISOString(),
        });
      }
    }
    return rows;
  };
  state.org = org;
  return org;
}

// The attendance row of a day (the shape of GET /attendance/history).
export function attendanceRowOf(day) {
  const productive = Math.max(0, day.workedSeconds - day.idleSeconds);
  return {
    date: day.date,
    clock_in: day.sessions[0] ? day.sessions[0].check_in : null,
    clock_out: day.sessions.at(-1)?.check_out ?? null,
    status: day.status,
    worked_seconds: day.workedSeconds,
    missing_seconds: day.leave || isWeekend(day.date) ? 0 : Math.max(0, REQUIRED_SECONDS - day.workedSeconds),
    idle_seconds: day.idleSeconds,
    productive_seconds: productive,
    productivity_score: day.workedSeconds ? Math.round((productive / day.workedSeconds) * 100) : 0,
  };
}
