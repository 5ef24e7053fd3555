// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { firstAreaId, provisionPendingEmployees } from './provisioning';
import { fakeBackend, fakeIo, fakeTerminal, pagedReply, type SeenTerminalRequest } from './testing/fake-io';

const config = { base_url: 'http://127.0.0.1:81', api_token: 'tok-terminal-123' };

describe('the area for new employees', () => {
  it.each([
    [[{ id: 1, area_name: 'Not Authorized' }, { id: 2, area_name: 'Head Office' }], '2'],
    [[{ id: 1, area_name: '  NOT authorized ' }, { id: 2, name: 'Plant' }], '2'],
    [[{ id: 7, name: 'not authorized' }, { id: 8 }], '8'],
    [[{ id: 3, area_name: 'Not Authorized' }], '3'],
    [[{ id: 4, area_name: 'Gate' }, { id: 5, area_name: 'Not Authorized' }], '4'],
    [[], ''],
  ])('%j → %s', (rows, id) => {
    expect(firstAreaId(rows)).toBe(id);
  });
});

interface Setup {
  pending?: { status: number; body?: unknown } | 'no-reply';
  departments?: unknown[];
  areas?: unknown[];
  create?: (r: SeenTerminalRequest) => { status: number; body?: unknown };
  complete?: (json: unknown) => { status: number; body?: unknown } | 'no-reply';
}

function setup({ pending, departments = [{ id: 11, dept_name: 'Operations' }], areas = [{ id: 21, area_name: 'Head Office' }], create, complete }: Setup) {
  const terminal = fakeTerminal((r) => {
    if (r.method === 'POST') return create ? create(r) : { status: 201, body: { id: 99 } };
    if (r.url.pathname === '/personnel/api/departments/') return pagedReply(departments, r);
    if (r.url.pathname === '/personnel/api/areas/') return pagedReply(areas, r);
    return { status: 404 };
  });
  const call = fakeBackend({
    'GET /biometric/provisioning/pending': () => pending ?? { status: 200, body: { tasks: [] } },
    'POST /biometric/provisioning/5/complete': (c) => (complete ? complete(c.json) : { status: 200, body: {} }),
    'POST /biometric/provisioning/6/complete': (c) => (complete ? complete(c.json) : { status: 200, body: {} }),
  });
  const io = fakeIo({ call, terminal });
  return { io, terminal, call };
}

const tasks = [
  { id: 5, emp_code: 'E005', full_name: '  Nimal Perera ' },
  { id: 6, emp_code: 'E006', full_name: '   ' },
];

describe('provisioning of pending employees', () => {
  it('chooses the first department and the first authorised area when none is set, and sends digit ids as numbers', async () => {
    const { io, terminal, call } = setup({
      pending: { status: 200, body: { tasks, default_department_id: '', default_area_id: null } },
      areas: [{ id: 20, area_name: 'Not Authorized' }, { id: 21, area_name: 'Head Office' }],
    });
    await provisionPendingEmployees(io, config);
    const created = terminal.seen.filter((r) => r.method === 'POST');
    expect(created.map((r) => r.body)).toEqual([
      { emp_code: 'E005', first_name: 'Nimal Perera', last_name: '-', department: 11, area: [21], hire_date: '2026-07-12' },
      { emp_code: 'E006', first_name: 'Employee', last_name: '-', department: 11, area: [21], hire_date: '2026-07-12' },
    ]);
    expect(created[0].headers.get('content-type')).toBe('application/json');
    expect(call.seen.filter((c) => c.path.endsWith('/complete')).map((c) => c.json)).toEqual([{ success: true }, { success: true }]);
    expect(io.logs.at(-1)).toEqual({
      stage: 'Fingerprint provisioning',
      status: 'success',
      message: '2 employee(s) added to the fingerprint device. Ask them to scan a fingerprint on the device to finish enrollment.',
    });
    expect(io.notices).toEqual([]);
  });

  it('uses the chosen department and area without reading the lists; a non-numeric id stays a text', async () => {
    const { io, terminal } = setup({
      pending: { status: 200, body: { tasks: tasks.slice(0, 1), default_department_id: 'D-7', default_area_id: 4 } },
    });
    await provisionPendingEmployees(io, config);
    expect(terminal.seen.map((r) => r.method)).toEqual(['POST']);
    expect(terminal.seen[0].body).toMatchObject({ department: 'D-7', area: [4] });
  });

  it('with no department on the device it waits for HR to pick one', async () => {
    const { io, terminal } = setup({ pending: { status: 200, body: { tasks } }, departments: [] });
    await provisionPendingEmployees(io, config);
    expect(terminal.seen.some((r) => r.method === 'POST')).toBe(false);
    expect(io.logs).toEqual([
      {
        stage: 'Fingerprint provisioning',
        status: 'error',
        message:
          '2 new employee(s) are waiting to be added to the fingerprint device, but no department or area is configured. Pick one in Connection & Sync settings.',
      },
    ]);
  });

  it('no tasks: nothing is logged', async () => {
    const { io } = setup({ pending: { status: 200, body: {} } });
    await provisionPendingEmployees(io, config);
    expect(io.logs).toEqual([]);
  });

  it.each([
    [{ status: 500, body: { detail: 'Queue offline' } }, 'Queue offline (HTTP 500: GET http://localhost:8000/biometric/provisioning/pending)'],
    ['no-reply' as const, 'Failed to check for new employees to provision.'],
  ])('a failed pending check is logged and does not throw (%j)', async (pending, text) => {
    const { io } = setup({ pending });
    await provisionPendingEmployees(io, config);
    expect(io.logs).toEqual([{ stage: 'Fingerprint provisioning', status: 'error', message: text }]);
  });

  it('a refused creation is reported to the backend as failed, logged and counted in the notice', async () => {
    const { io, call } = setup({
      pending: { status: 200, body: { tasks, default_department_id: '1', default_area_id: '2' } },
      create: (r) => ((r.body as { emp_code: string }).emp_code === 'E005' ? { status: 400, body: { detail: 'Code taken.' } } : { status: 400 }),
    });
    await provisionPendingEmployees(io, config);
    expect(call.seen.filter((c) => c.path.endsWith('/complete')).map((c) => c.json)).toEqual([
      { success: false, error_message: 'Code taken.' },
      { success: false, error_message: 'Fingerprint device rejected the new employee (HTTP 400).' },
    ]);
    expect(io.logs.filter((l) => l.status === 'error').map((l) => l.message)).toEqual([
      'Nimal Perera (E005): Code taken.',
      '(E006): Fingerprint device rejected the new employee (HTTP 400).',
    ]);
    expect(io.notices).toEqual([
      { type: 'error', text: '2 employee(s) could not be added to the fingerprint device. See Diagnostics for details.' },
    ]);
  });

  it('a created employee whose success report fails is still added, and the failed report is logged', async () => {
    const { io, call } = setup({
      pending: { status: 200, body: { tasks: tasks.slice(0, 1), default_department_id: '1', default_area_id: '2' } },
      complete: () => 'no-reply',
    });
    await provisionPendingEmployees(io, config);
    expect(call.seen.filter((c) => c.path.endsWith('/complete')).map((c) => c.json)).toEqual([{ success: true }]);
    expect(io.notices).toEqual([]);
    expect(io.logs.map((l) => l.status)).toEqual(['info', 'error', 'success']);
    expect(io.logs[1].message).toContain('added to the fingerprint device, but the backend did not record it');
  });
});
