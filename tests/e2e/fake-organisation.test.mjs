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
