// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { adjustSummary, ignorePunch, restorePunch, revertSummary, saveConnectorSettings, updateMapping } from './actions';
import { initialSettingsForm } from './settings-form';
import { fakeBackend, fakeIo, fakeTerminal, type BackendRoute } from './testing/fake-io';

function io(routes: Record<string, BackendRoute>) {
  const call = fakeBackend(routes);
  return { io: fakeIo({ call, terminal: fakeTerminal(() => 'no-reply') }), call };
}

describe('corrections of a missing checkout and their revert', () => {
  it('sends both times, or only the checkout when the check-in is emptied', async () => {
    const { io: a, call } = io({ 'PATCH /biometric/summaries/7/adjust': () => ({ status: 200, body: { message: 'Saved.' } }) });
    expect(await adjustSummary(a, 7, '08:05', '17:30')).toBe(true);
    expect(await adjustSummary(a, 7, '', '17:30')).toBe(true);
    expect(call.seen.map((c) => c.json)).toEqual([{ checkin_time: '08:05', checkout_time: '17:30' }, { checkout_time: '17:30' }]);
    expect(a.notices.at(-1)).toEqual({ type: 'success', text: 'Saved.' });
  });

  it.each([
    [{ status: 401, body: { detail: 'Session expired' } }, 'Session expired'],
    [{ status: 401 }, 'Failed to update the attendance record.'],
    [{ status: 422, body: { detail: [{ msg: 'bad time' }] } }, 'Failed to update the attendance record.'],
    ['no-reply' as const, 'Failed to update the attendance record.'],
  ])('a failed correction (%j) shows the reply detail or the fallback', async (reply, text) => {
    const { io: a } = io({ 'PATCH /biometric/summaries/7/adjust': () => reply });
    expect(await adjustSummary(a, 7, '', '17:30')).toBe(false);
    expect(a.notices).toEqual([{ type: 'error', text }]);
  });

  it('revert sends no body and reports the default text', async () => {
    const { io: a, call } = io({ 'POST /biometric/summaries/a%2Fb/revert': () => ({ status: 200, body: {} }) });
    expect(await revertSummary(a, 'a/b')).toBe(true);
    expect(call.seen[0].json).toBeUndefined();
    expect(a.notices).toEqual([{ type: 'success', text: 'Reverted to fingerprint device data.' }]);
  });

  it('a failed revert shows its fallback', async () => {
    const { io: a } = io({ 'POST /biometric/summaries/7/revert': () => ({ status: 500 }) });
    expect(await revertSummary(a, 7)).toBe(false);
    expect(a.notices).toEqual([{ type: 'error', text: 'Failed to revert the attendance record.' }]);
  });
});

describe('ignoring and restoring punches', () => {
  it('sends the reason trimmed; a reason of blanks sends nothing', async () => {
    const { io: a, call } = io({ 'PATCH /biometric/punches/3/ignore': () => ({ status: 200 }) });
    expect(await ignorePunch(a, 3, '   ')).toBe(false);
    expect(await ignorePunch(a, 3, '  double scan ')).toBe(true);
    expect(call.seen.map((c) => c.json)).toEqual([{ reason: 'double scan' }]);
    expect(a.notices).toEqual([{ type: 'success', text: 'Punch marked as ignored.' }]);
  });

  it('a refused restore shows the backend error text', async () => {
    const { io: a } = io({ 'PATCH /biometric/punches/3/unignore': () => ({ status: 403 }) });
    expect(await restorePunch(a, 3)).toBe(false);
    expect(a.notices).toEqual([
      { type: 'error', text: 'HR permission was rejected (HTTP 403): PATCH http://localhost:8000/biometric/punches/3/unignore' },
    ]);
  });
});

describe('mapping a terminal code', () => {
  it.each([
    ['12', { employee_id: '12' }],
    ['', { employee_id: null }],
  ])('choice %j sends %j', async (choice, body) => {
    const { io: a, call } = io({ 'PATCH /biometric/mappings/4': () => ({ status: 200 }) });
    expect(await updateMapping(a, 4, choice)).toBe(true);
    expect(call.seen[0].json).toEqual(body);
    expect(a.notices).toEqual([{ type: 'success', text: 'Employee mapping updated.' }]);
  });

  it('a failure shows the reply detail', async () => {
    const { io: a } = io({ 'PATCH /biometric/mappings/4': () => ({ status: 409, body: { message: 'Already mapped' } }) });
    expect(await updateMapping(a, 4, '12')).toBe(false);
    expect(a.notices).toEqual([{ type: 'error', text: 'Already mapped' }]);
  });
});

describe('saving the connector settings', () => {
  it('sends the whole form in its order and logs the address', async () => {
    const { io: a, call } = io({ 'PUT /biometric/settings': () => ({ status: 200, body: { settings: { page_size: 200 } } }) });
    const form = { ...initialSettingsForm(), api_token: 'new-token', current_password: 'pw' };
    expect(await saveConnectorSettings(a, form)).toEqual({ page_size: 200 });
    expect(Object.keys(call.seen[0].json as object)).toEqual([
      'base_url', 'api_token', 'is_enabled', 'verify_ssl', 'auto_sync_enabled', 'sync_interval_minutes', 'page_size',
      'current_password', 'default_department_id', 'default_area_id',
    ]);
    expect(a.logs).toEqual([{ stage: 'Connection settings', status: 'success', message: 'Saved local connector settings for http://127.0.0.1:81.' }]);
    expect(a.notices.at(-1)).toEqual({ type: 'success', text: 'Biometric settings saved.' });
  });
});
