// The fake backend's own contract: routing, the request log, failure rules and reset.
import { after, before, beforeEach, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startBackend } from '../fakes/backend.mjs';

describe('fake backend', () => {
  let backend;
  before(async () => {
    backend = await startBackend({ port: 0 });
  });
  after(() => backend.close());
  beforeEach(() => backend.reset());

  const login = async (email = 'employee@veraro.test') => {
    const reply = await fetch(`${backend.url}/auth/login`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify({ email, password: 'Passw0rd!', role: 'employee' }),
    });
    return (await reply.json()).access_token;
  };

  it('logs requests with their parsed body and answers CORS for the app origin', async () => {
    const reply = await fetch(`${backend.url}/auth/verify?x=1`, { headers: { origin: 'app://localhost' } });
    assert.equal(reply.status, 401);
    assert.equal(reply.headers.get('access-control-allow-origin'), 'app://localhost');
    await login();
    const [verify, signIn] = backend.requests();
    assert.deepEqual([verify.method, verify.path, verify.query], ['GET', '/auth/verify', { x: '1' }]);
    assert.equal(signIn.body.email, 'employee@veraro.test');
  });

  it('refuses CORS for other origins', async () => {
    const reply = await fetch(`${backend.url}/auth/verify`, { headers: { origin: 'https://evil.example' } });
    assert.equal(reply.headers.get('access-control-allow-origin'), null);
  });

  it('applies failure rules in order and for their count', async () => {
    const token = await login();
    backend.fail({ method: 'POST', path: '/auth/heartbeat', status: 503, times: 2 });
    const beat = () =>
      fetch(`${backend.url}/auth/heartbeat`, { method: 'POST', headers: { authorization: `Bearer ${token}` } })
        .then((r) => r.status);
    assert.deepEqual([await beat(), await beat(), await beat()], [503, 503, 200]);

    backend.fail({ path: '/notifications/:id/read', drop: true, times: 1 });
    await assert.rejects(fetch(`${backend.url}/notifications/7/read`, { method: 'PATCH' }));
    const after = await fetch(`${backend.url}/notifications/7/read`, { method: 'PATCH' });
    assert.equal(after.status, 401);
  });

  it('holds requests through a hang and stores them at its end, answered or not', async () => {
    const token = await login();
    const auth = { authorization: `Bearer ${token}`, 'content-type': 'application/json' };
    const start = await fetch(`${backend.url}/tracking/start`, {
      method: 'POST', headers: auth, body: JSON.stringify({ device_uuid: 'd' }),
    }).then((r) => r.json());
    const send = (app) => fetch(`${backend.url}/tracking/activity`, {
      method: 'POST',
      headers: auth,
      body: JSON.stringify({ session_id: start.session_id, app_name: app, duration_seconds: 5 }),
    });
    const until = backend.hang({ path: '/tracking/activity', seconds: 0.6 });
    const held = send('held').then(() => 'answered', () => 'unanswered');
    await new Promise((resolve) => setTimeout(resolve, 200));
    assert.deepEqual(backend.state.tracking.activities, [], 'stored before the hang ended');
    assert.equal(await held, 'unanswered');
    assert.ok(Date.now() >= until);
    assert.deepEqual(backend.state.tracking.activities.map((a) => a.app_name), ['held']);
    assert.equal((await send('after')).status, 201, 'the hang ended');

    backend.hang({ path: '/tracking/activity', seconds: 0.3, reply: true });
    assert.equal((await send('answered')).status, 201);

    // One registration refused for good, the others through.
    backend.fail({ path: '/tracking/activity', bodyIncludes: '"bad"', status: 500 });
    assert.deepEqual([(await send('bad')).status, (await send('good')).status, (await send('bad')).status], [500, 201, 500]);
    assert.deepEqual(backend.state.tracking.activities.map((a) => a.app_name), ['held', 'after', 'answered', 'good']);
  });

  it('a new sign-in ends the earlier session of the same user', async () => {
    const first = await login();
    const second = await login();
    const verify = (token) =>
      fetch(`${backend.url}/auth/verify`, { headers: { authorization: `Bearer ${token}` } }).then((r) => r.status);
    assert.deepEqual([await verify(first), await verify(second)], [401, 200]);
  });

  it('reset seeds the store afresh and empties the log', async () => {
    backend.state.addUser({ email: 'temp@veraro.test', full_name: 'Temp', role: 'employee' });
    await login('temp@veraro.test');
    backend.reset();
    assert.equal(backend.state.findUser('temp@veraro.test'), null);
    assert.deepEqual(backend.requests(), []);
  });
});

describe('fake backend with a state file', () => {
  const send = (backend, method, path, { token, body } = {}) =>
    fetch(`${backend.url}${path}`, {
      method,
      headers: { ...(token ? { authorization: `Bearer ${token}` } : {}), ...(body ? { 'content-type': 'application/json' } : {}) },
      body: body ? JSON.stringify(body) : undefined,
    });
  const login = (backend, email, installation) =>
    send(backend, 'POST', '/auth/login', {
      body: { email, password: 'Passw0rd!', role: 'employee', installation_id: installation },
    });

  it('keeps the accounts, their tokens and the installations across a restart', async () => {
    const stateFile = join(mkdtempSync(join(tmpdir(), 'vz-fake-state-')), 'state.json');
    let backend = await startBackend({ port: 0, stateFile });
    const { access_token: token } = await (await login(backend, 'employee@veraro.test', 'inst-1')).json();
    const { access_token: ended } = await (await login(backend, 'second@veraro.test')).json();
    await send(backend, 'POST', '/auth/logout', { token: ended });
    await send(backend, 'POST', '/auth/me', { token, body: { full_name: 'Nimal P. Perera' } });
    await backend.close();

    backend = await startBackend({ port: 0, stateFile });
    try {
      const verify = await send(backend, 'GET', '/auth/verify', { token });
      assert.equal(verify.status, 200);
      assert.equal((await (await send(backend, 'GET', '/auth/me', { token })).json()).full_name, 'Nimal P. Perera');
      assert.equal((await send(backend, 'GET', '/auth/verify', { token: ended })).status, 401);
      assert.equal((await login(backend, 'second@veraro.test', 'inst-1')).status, 409);
    } finally {
      await backend.close();
    }
  });

  it('keeps the tracking records across a restart, and new ones do not reuse their ids', async () => {
    const stateFile = join(mkdtempSync(join(tmpdir(), 'vz-fake-state-')), 'state.json');
    let backend = await startBackend({ port: 0, stateFile });
    const { access_token: token } = await (await login(backend, 'employee@veraro.test', 'inst-1')).json();
    const { session_id: first } = await (await send(backend, 'POST', '/tracking/start', { token, body: { device_uuid: 'inst-1' } })).json();
    await send(backend, 'POST', '/tracking/activity/batch', {
      token,
      body: { activities: [{ session_id: first, app_name: 'Code', window_title: 'main.cpp', duration_seconds: 70, is_idle: false }] },
    });
    const { idle_id: idleId } = await (await send(backend, 'POST', '/tracking/idle/start', { token, body: { session_id: first, idle_seconds: 300 } })).json();
    await send(backend, 'POST', '/tracking/idle/end', { token, body: { idle_id: idleId, deduction_percentage: 1 } });
    await send(backend, 'POST', '/tracking/screenshot', {
      token,
      body: { session_id: first, image_path: 'https://media.test/a.jpg', thumbnail_path: null },
    });
    const before = structuredClone(backend.state.tracking);
    await backend.close();

    backend = await startBackend({ port: 0, stateFile });
    try {
      assert.deepEqual(
        ['sessions', 'activities', 'idlePeriods', 'screenshots'].map((list) => backend.state.tracking[list]),
        ['sessions', 'activities', 'idlePeriods', 'screenshots'].map((list) => before[list]),
      );
      const current = await (await send(backend, 'GET', '/tracking/current-session', { token })).json();
      assert.deepEqual([current.has_active_session, current.session_id], [true, first]);
      const [entry] = await (await send(backend, 'GET', '/tracking/history', { token })).json();
      assert.deepEqual(entry.screenshots.map((s) => s.image_path), ['https://media.test/a.jpg']);
      await send(backend, 'POST', '/tracking/stop', { token, body: { session_id: first } });
      const { session_id: second } = await (await send(backend, 'POST', '/tracking/start', { token, body: { device_uuid: 'inst-1' } })).json();
      const ids = [...backend.state.tracking.sessions, ...backend.state.tracking.activities, ...backend.state.tracking.screenshots]
        .map((r) => r.id)
        .concat(backend.state.tracking.idlePeriods.map((p) => p.idle_id));
      assert.equal(new Set(ids).size, ids.length);
      assert.ok(second > first);
    } finally {
      await backend.close();
    }
  });

  it('keeps an uploaded profile picture across a restart, where the profile points', async () => {
    const stateFile = join(mkdtempSync(join(tmpdir(), 'vz-fake-state-')), 'state.json');
    const png = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGNgYPj/HwADAgH/kmn1XQAAAABJRU5ErkJggg==', 'base64');
    let backend = await startBackend({ port: 0, stateFile });
    const { access_token: token } = await (await login(backend, 'employee@veraro.test')).json();
    const form = new FormData();
    form.append('full_name', 'Nimal Perera');
    form.append('email', 'employee@veraro.test');
    form.append('profile_image', new Blob([png], { type: 'image/png' }), 'me.png');
    const saved = await fetch(`${backend.url}/auth/me`, { method: 'POST', headers: { authorization: `Bearer ${token}` }, body: form });
    const { profile_image_url: picture } = await saved.json();
    assert.match(picture, /^\/uploads\//);
    await backend.close();

    backend = await startBackend({ port: 0, stateFile });
    try {
      assert.equal((await (await send(backend, 'GET', '/auth/me', { token })).json()).profile_image_url, picture);
      const served = await fetch(`${backend.url}${picture}`);
      assert.equal(served.status, 200);
      assert.equal(served.headers.get('content-type'), 'image/png');
      assert.deepEqual(Buffer.from(await served.arrayBuffer()), png);
    } finally {
      await backend.close();
    }
  });

  it('refuses to start on a state file it cannot read, naming it', async () => {
    const stateFile = join(mkdtempSync(join(tmpdir(), 'vz-fake-state-')), 'state.json');
    writeFileSync(stateFile, '{"users": [');
    await assert.rejects(startBackend({ port: 0, stateFile }), (error) => error.message.includes(stateFile));
  });
});
