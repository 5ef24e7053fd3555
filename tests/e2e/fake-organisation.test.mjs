// The fake backend's seeded organisation and its HR employee routes: the same clock gives the same
// organisation, specific paths win over ids, and the HR-only rules hold.
import { after, before, beforeEach, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { startBackend } from '../fakes/backend.mjs';

const clock = Date.parse('2026-12-16T18:30:00Z'); // midnight in Colombo

describe('fake organisation', () => {
  let backend;
  before(async () => {
    backend = await startBackend({ port: 0 });
  });
  after(() => backend.close());
  beforeEach(() => {
    backend.reset();
    backend.state.now = () => clock;
  });

  const login = async (email, role = 'hr') => {
    const reply = await fetch(`${backend.url}/auth/login`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify({ email, password: 'Passw0rd!', role }),
    });
    return (await reply.json()).access_token;
  };
  const call = async (token, method, path, json) => {
    const reply = await fetch(`${backend.url}${path}`, {
      method,
      headers: { authorization: `Bearer ${token}`, ...(json ? { 'content-type': 'application/json' } : {}) },
      body: json ? JSON.stringify(json) : undefined,
    });
    return { status: reply.status, body: await reply.json() };
  };

  it('lists the sign-in accounts and a dozen generated employees with 30 days of history', async () => {
    const token = await login('hr@veraro.test');
    const { status, body } = await call(token, 'GET', '/employees');
    assert.equal(status, 200);
    assert.equal(body.length, 6 + 12);
    const generated = body.slice(6);
    assert.ok(generated.every((e) => e.attendanceHistory.length === 30));
    assert.ok(generated.some((e) => e.screenshots_enabled === false));
    assert.ok(generated.some((e) => e.employment_status === 'notice_period' && e.notice_period_end_date));
    assert.ok(generated.some((e) => e.is_active === false));
    assert.ok(new Set(generated.map((e) => e.role)).size >= 4);
    const again = await call(token, 'GET', '/employees');
    assert.deepEqual(again.body, body);
    // The same organisation after a reset: the generator is keyed by employee and day only.
    backend.reset();
    backend.state.now = () => clock;
    const fresh = await call(await login('hr@veraro.test'), 'GET', '/employees');
    assert.deepEqual(fresh.body, body);
  });

  it('grows to the size asked for', async () => {
    const big = await startBackend({ port: 0, employees: 40 });
    try {
      assert.equal(big.state.org.employees.length, 6 + 40);
      assert.ok(big.state.findUser(big.state.org.employees.at(-1).email));
    } finally {
      await big.close();
    }
  });

  it('takes screenshot-policy as a path of its own, not as an employee id', async () => {
    const token = await login('hr@veraro.test');
    const reply = await call(token, 'PATCH', '/employees/screenshot-policy', { employee_ids: [7, 8, 9999], screenshots_enabled: false });
    assert.deepEqual(reply, { status: 200, body: { updated_count: 2, screenshots_enabled: false } });
    assert.equal(backend.state.findUser(backend.state.org.byId(7).email).screenshots_enabled, false);
    const edit = await call(token, 'PATCH', '/employees/7', { name: 'Renamed Person', employment_status: 'terminated', termination_date: '2026-12-01' });
    assert.equal(edit.status, 200);
    assert.equal(edit.body.name, 'Renamed Person');
    assert.equal(edit.body.termination_date, '2026-12-01');
  });

  it('lets only the designated HR account change HR access', async () => {
    const other = await login('hr2@veraro.test');
    assert.equal((await call(other, 'POST', '/employees/7/assign-hr')).status, 403);
    const designated = await login('hr@veraro.test');
    const granted = await call(designated, 'POST', '/employees/7/assign-hr');
    assert.equal(granted.status, 200);
    assert.equal(granted.body.assigned_hr, true);
    assert.equal((await call(designated, 'POST', '/employees/7/unassign-hr')).body.assigned_hr, false);
    const employee = await login('employee@veraro.test', 'employee');
    assert.equal((await call(employee, 'GET', '/employees')).status, 403);
  });

  it('answers the console\'s PATCH and DELETE preflights from the app origin', async () => {
    for (const method of ['PATCH', 'DELETE']) {
      const reply = await fetch(`${backend.url}/employees/7`, {
        method: 'OPTIONS',
        headers: { origin: 'app://localhost', 'access-control-request-method': method, 'access-control-request-headers': 'authorization,content-type' },
      });
      assert.equal(reply.status, 204);
      assert.equal(reply.headers.get('access-control-allow-origin'), 'app://localhost');
      assert.match(reply.headers.get('access-control-allow-methods'), new RegExp(method));
      assert.match(reply.headers.get('access-control-allow-headers'), /authorization/);
    }
  });

  it('cuts today at the clock: nothing after it exists yet', () => {
    const org = backend.state.org;
    backend.state.now = () => Date.parse('2026-12-16T05:00:00Z'); // 10:30 in Colombo
    const day = org.dayAt(org.byId(8), '2026-12-16');
    for (const item of [...day.sessions.map((s) => s.check_in), ...day.screenshots.map((s) => s.captured_at)]) {
      assert.ok(Date.parse(item) <= Date.parse('2026-12-16T05:00:00Z'));
    }
    assert.ok(day.sessions.every((s) => s.is_active === (s.check_out === null)));
  });
});

// The two consoles read one organisation: what an employee sends is in HR's views of that person
// and day, and what HR does is on the employee's side.
describe('one organisation for both consoles', () => {
  let backend;
  let now;
  before(async () => {
    backend = await startBackend({ port: 0 });
  });
  after(() => backend.close());
  beforeEach(() => {
    backend.reset();
    now = Date.parse('2026-12-16T05:00:00Z'); // 10:30 in Colombo, a Wednesday
    backend.state.now = () => now;
  });

  const login = async (email, role) => {
    const reply = await fetch(`${backend.url}/auth/login`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify({ email, password: 'Passw0rd!', role }),
    });
    return (await reply.json()).access_token;
  };
  const call = async (token, method, path, json) => {
    const reply = await fetch(`${backend.url}${path}`, {
      method,
      headers: { authorization: `Bearer ${token}`, ...(json ? { 'content-type': 'application/json' } : {}) },
      body: json ? JSON.stringify(json) : undefined,
    });
    return { status: reply.status, body: reply.status === 204 ? null : await reply.json() };
  };
  const minutes = (n) => {
    now += n * 60_000;
  };

  // Ten minutes of tracking: a Code segment, a two-minute idle period and a screenshot.
  async function trackedMorning(token) {
    const { body: started } = await call(token, 'POST', '/tracking/start', { device_uuid: 'device-1' });
    const session = started.session_id;
    minutes(5);
    await call(token, 'POST', '/tracking/activity/batch', { activities: [{ session_id: session, app_name: 'Code', window_title: 'main.cpp', duration_seconds: 300, is_idle: false }] });
    const { body: idle } = await call(token, 'POST', '/tracking/idle/start', { session_id: session, idle_seconds: 0 });
    minutes(2);
    await call(token, 'POST', '/tracking/idle/end', { idle_id: idle.idle_id, deduction_percentage: 0 });
    const shot = await call(token, 'POST', '/tracking/screenshot', { session_id: session, image_path: 'https://localhost:8443/veraro-dev/image/upload/v1/a.jpg' });
    minutes(3);
    return { session, shot: shot.body.id };
  }

  it('shows a tracked session, its activity, idle time and screenshot in HR\'s views of that day', async () => {
    const employee = await login('employee@veraro.test', 'employee');
    const hr = await login('hr@veraro.test', 'hr');
    const { id } = backend.state.org.employees.find((e) => e.email === 'employee@veraro.test');
    // Before any tracking the sign-in account has no made-up day.
    assert.equal((await call(hr, 'GET', `/attendance/day?employee_id=${id}&date_value=2026-12-16`)).body.status, 'Absent');

    const { shot } = await trackedMorning(employee);
    const day = (await call(hr, 'GET', `/attendance/day?employee_id=${id}&date_value=2026-12-16`)).body;
    assert.equal(day.status, 'Present');
    assert.deepEqual(day.sessions.map((s) => [s.source, s.state, s.duration_seconds]), [['Desktop Agent', 'Tracking', 600]]);
    assert.equal(day.first_start, '10:30 AM');
    const mine = (await call(employee, 'GET', '/attendance/me/day?date_value=2026-12-16')).body;
    assert.deepEqual([mine.status, mine.total_worked_seconds, mine.first_start], [day.status, day.total_worked_seconds, day.first_start]);

    const apps = (await call(hr, 'GET', `/tracking/hr/app-activity?employee_id=${id}&date_value=2026-12-16`)).body;
    assert.deepEqual(apps.items.map((a) => [a.app_name, a.is_idle, a.duration_seconds]), [['Code', false, 300], ['Idle', true, 120]]);
    assert.equal(apps.items[0].first_seen, '2026-12-16T05:00:00.000Z');

    const person = (await call(hr, 'GET', '/employees')).body.find((e) => e.id === id);
    assert.deepEqual([person.status, person.workedToday, person.idleDurationToday, person.mostUsedApp], ['active', 600, 120, 'Code']);
    const trend = (await call(hr, 'GET', `/attendance/history?employee_id=${id}&period=day&start_date=2026-12-16&end_date=2026-12-16`)).body;
    assert.equal(trend[0].worked_seconds, 600);
    const library = (await call(hr, 'GET', '/tracking/hr/screenshots')).body.employees.find((g) => g.employee.id === id);
    assert.deepEqual(library.screenshots.map((s) => [s.id, s.image_url]), [[shot, 'https://localhost:8443/veraro-dev/image/upload/v1/a.jpg']]);

    // HR deletes the shot: gone from the employee's own history as well.
    assert.equal((await call(hr, 'DELETE', `/tracking/hr/screenshots/${shot}`)).status, 200);
    const history = (await call(employee, 'GET', '/tracking/history?date=2026-12-16')).body;
    assert.deepEqual(history[0].screenshots, []);
  });

  it('shows the employee\'s leave to HR, and HR\'s decision, calendar and edits to the employee', async () => {
    const employee = await login('employee@veraro.test', 'employee');
    const hr = await login('hr@veraro.test', 'hr');
    const record = backend.state.org.employees.find((e) => e.email === 'employee@veraro.test');
    const filed = await call(employee, 'POST', '/leave/requests', { type: 'Casual', date: '2026-12-18', reason: 'Family event', reason_template_id: 1 });
    assert.equal(filed.status, 201);
    const row = (await call(hr, 'GET', '/leave/requests')).body.find((r) => r.id === filed.body.id);
    assert.deepEqual([row.employee_id, row.employee_name, row.status], [record.id, 'Nimal Perera', 'Pending']);

    assert.equal((await call(hr, 'PATCH', `/leave/requests/${filed.body.id}`, { status: 'Approved', rejection_reason: '' })).status, 200);
    const [own] = (await call(employee, 'GET', '/leave/requests')).body;
    assert.equal(own.status, 'Approved');
    assert.equal((await call(employee, 'GET', '/leave/balance')).body.usedCasual, 1);
    const { items } = (await call(employee, 'GET', '/notifications')).body;
    assert.deepEqual([items[0].title, items[0].action_url], ['Leave approved', 'leaves']);
    assert.equal((await call(hr, 'GET', `/attendance/day?employee_id=${record.id}&date_value=2026-12-18`)).body.status, 'Leave');

    // HR's quotas are the employee's policy; an HR decision on manual hours reaches them too.
    await call(hr, 'PUT', '/settings', { ...(await call(hr, 'GET', '/settings')).body, annualLeaveTotal: 10 });
    assert.equal((await call(employee, 'GET', '/leave/policy')).body.annualTotal, 10);
    assert.equal((await call(employee, 'GET', '/leave/balance')).body.annual, 10);
    const hours = await call(employee, 'POST', '/hours/manual-requests', { date: '2026-12-15', start_time: '09:00', end_time: '10:00', hours: 1, reason: 'Client visit' });
    await call(hr, 'PATCH', `/hours/hr/manual-requests/${hours.body.id}`, { status: 'Approved' });
    assert.equal((await call(employee, 'GET', '/hours/manual-requests')).body[0].status, 'Approved');
    assert.equal((await call(employee, 'GET', '/notifications')).body.items[0].action_url, 'manual-hours');
    assert.equal((await call(hr, 'GET', `/attendance/day?employee_id=${record.id}&date_value=2026-12-15`)).body.status, 'Manual');

    // December's calendar has stored items, an office leave among them.
    const december = (await call(employee, 'GET', '/holidays')).body.filter((h) => h.date.startsWith('2026-12'));
    assert.ok(december.some((h) => h.category === 'Holiday' && h.office_leave === true));
    assert.ok(december.some((h) => h.category === 'Announcement'));

    // HR's edits of the record reach the employee's profile, and the employee's reach HR.
    await call(hr, 'PATCH', `/employees/${record.id}`, { name: 'Nimal K. Perera', joining_date: '2024-03-01', screenshots_enabled: false });
    const profile = (await call(employee, 'GET', '/auth/me')).body;
    assert.deepEqual([profile.full_name, profile.joining_date, profile.screenshots_enabled], ['Nimal K. Perera', '2024-03-01', false]);
    await call(employee, 'POST', '/auth/me', { full_name: 'Nimal Perera' });
    assert.equal((await call(hr, 'GET', '/employees')).body.find((e) => e.id === record.id).name, 'Nimal Perera');
  });

  it('shows the employee\'s ticket and manual hours in HR\'s lists, and HR\'s calendar and screenshot policy to the employee', async () => {
    const employee = await login('employee@veraro.test', 'employee');
    const hr = await login('hr@veraro.test', 'hr');
    const { id } = backend.state.org.employees.find((e) => e.email === 'employee@veraro.test');
    const ticket = await call(employee, 'POST', '/support/ticket', { subject: 'Laptop fan', description: 'Loud after lunch.', priority: 'medium' });
    const tickets = (await call(hr, 'GET', '/support/hr/tickets')).body;
    assert.deepEqual(tickets.filter((t) => t.id === ticket.body.id).map((t) => [t.employee_id, t.employee_name, t.subject, t.status]), [[id, 'Nimal Perera', 'Laptop fan', 'Open']]);
    const hours = await call(employee, 'POST', '/hours/manual-requests', { date: '2026-12-14', start_time: '18:00', end_time: '19:30', hours: 1.5, reason: 'Release support' });
    const requests = (await call(hr, 'GET', '/hours/hr/manual-requests')).body;
    assert.deepEqual(requests.filter((r) => r.id === hours.body.id).map((r) => [r.employee_id, r.status, r.hours]), [[id, 'Pending', 1.5]]);

    const added = await call(hr, 'POST', '/holidays', { date: '2026-12-26', name: 'Company day off', type: 'Company', category: 'Holiday', office_leave: true });
    assert.equal(added.status, 201);
    assert.ok((await call(employee, 'GET', '/holidays')).body.some((h) => h.id === added.body.id && h.office_leave === true));
    await call(hr, 'PATCH', '/employees/screenshot-policy', { employee_ids: [id], screenshots_enabled: false });
    assert.equal((await call(employee, 'GET', '/auth/me')).body.screenshots_enabled, false);
  });

  it('counts pending and approved leave in the balance, not rejected, as its company settings say', async () => {
    const employee = await login('employee@veraro.test', 'employee');
    const hr = await login('hr@veraro.test', 'hr');
    const file = async (fields) => (await call(employee, 'POST', '/leave/requests', { reason: 'Family event', reason_template_id: 1, ...fields })).body;
    const balance = async () => (await call(employee, 'GET', '/leave/balance')).body;

    await file({ type: 'Casual', date: '2026-12-18' });
    const rejected = await file({ type: 'Casual', date: '2026-12-21' });
    await file({ type: 'Casual', date: '2026-12-22' });
    await call(hr, 'PATCH', `/leave/requests/${rejected.id}`, { status: 'Rejected', rejection_reason: 'Release week' });
    await file({ type: 'Annual', date: '2026-12-28', end_date: '2026-12-30' });
    await file({ type: 'Medical', date: '2026-12-17', medical_leave_duration: 'half_day' });
    await file({ type: 'Medical', date: '2026-12-24', medical_leave_duration: 'full_day' });
    await file({ type: 'Short Leave', date: '2026-12-19', hours: 1.5 });
    await file({ type: 'Short Leave', date: '2027-01-04', hours: 1.5 });
    const { usedCasual, usedAnnual, usedMedicalLeave, usedShortLeave } = await balance();
    // Two pending casual days (the rejected one left out), three pending annual days, a half and
    // a whole medical day, and this month's one short leave.
    assert.deepEqual({ usedCasual, usedAnnual, usedMedicalLeave, usedShortLeave }, { usedCasual: 2, usedAnnual: 3, usedMedicalLeave: 1.5, usedShortLeave: 1 });
  });

  it('lists today\'s history newest first, sessions and the screenshots within each', async () => {
    const employee = await login('employee@veraro.test', 'employee');
    const shoot = async (session, name) => {
      await call(employee, 'POST', '/tracking/screenshot', { session_id: session, image_path: `https://localhost:8443/veraro-dev/image/upload/v1/${name}.jpg` });
      minutes(4);
    };
    for (const names of [['a', 'b'], ['c', 'd', 'e']]) {
      const { body } = await call(employee, 'POST', '/tracking/start', { device_uuid: 'device-1' });
      for (const name of names) await shoot(body.session_id, name);
      await call(employee, 'POST', '/tracking/stop', { session_id: body.session_id });
    }
    // The feed takes the shots in reply order: sessions as listed, shots as listed in each.
    const history = (await call(employee, 'GET', '/tracking/history?date=2026-12-16')).body;
    const shots = history.flatMap((entry) => entry.screenshots);
    assert.deepEqual(shots.map((s) => s.image_path.match(/(\w)\.jpg$/)[1]), ['e', 'd', 'c', 'b', 'a']);
    assert.deepEqual(shots.map((s) => s.captured_at), shots.map((s) => s.captured_at).sort().reverse());
  });

  it('shows a generated employee the seeded days HR sees, and moves their records with a new e-mail', async () => {
    const hr = await login('hr@veraro.test', 'hr');
    const pending = (await call(hr, 'GET', '/leave/requests')).body.find((r) => r.status === 'Pending');
    const person = backend.state.org.byId(pending.employee_id);
    const token = await login(person.email, 'employee');
    const own = () => call(token, 'GET', '/leave/requests').then((r) => r.body.find((x) => x.id === pending.id));
    assert.equal((await own()).status, 'Pending');
    await call(hr, 'PATCH', `/leave/requests/${pending.id}`, { status: 'Rejected', rejection_reason: 'Release week' });
    assert.deepEqual([(await own()).status, (await own()).rejection_reason], ['Rejected', 'Release week']);

    // Their attendance on a past working day is the one HR reads.
    const day = backend.state.org.history(person).find((d) => d.status === 'Present');
    const theirs = (await call(token, 'GET', `/attendance/me/day?date_value=${day.date}`)).body;
    const hrs = (await call(hr, 'GET', `/attendance/day?employee_id=${person.id}&date_value=${day.date}`)).body;
    assert.deepEqual([theirs.status, theirs.total_worked_seconds, theirs.sessions.length], [hrs.status, hrs.total_worked_seconds, hrs.sessions.length]);

    await call(token, 'POST', '/tracking/start', { device_uuid: 'device-2' });
    await call(hr, 'PATCH', `/employees/${person.id}`, { email: 'renamed@veraro.test' });
    const today = (await call(hr, 'GET', `/attendance/day?employee_id=${person.id}&date_value=2026-12-16`)).body;
    assert.ok(today.sessions.some((s) => s.state === 'Tracking'));
    assert.ok((await call(hr, 'GET', '/leave/requests')).body.some((r) => r.id === pending.id && r.employee_id === person.id));
  });
});
