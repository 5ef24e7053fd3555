import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, type FakeHttpReply } from '../test-support/fake-host';
import { createElement } from 'react';
import { act, render } from '@testing-library/react';
import { RememberNotice } from './RememberNotice';
import { clearSignedInState, persistLogin, restoreSession, verifySession, type AuthSession } from './session';

beforeEach(() => {
  localStorage.clear();
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

describe('restoreSession', () => {
  it('without remember-me starts signed out, clears the host session and the shell keys', async () => {
    const host = installFakeHost({ commands: { clear_auth_session: () => null } });
    for (const key of ['authToken', 'access_token', 'userRole', 'userEmail', 'assignedHr']) localStorage.setItem(key, 'x');
    expect(await restoreSession()).toBeNull();
    expect(host.commandNames()).toEqual(['clear_auth_session']);
    expect(Object.keys(localStorage)).toEqual([]);
  });

  it.each([
    ['a saved employee session', { token: 't1', role: 'employee' }, { email: 'e@x.y', hr: 'false' }, { token: 't1', role: 'employee', email: 'e@x.y', assignedHr: false }],
    ['local storage emptied', { token: 't2', role: 'hr' }, {}, { token: 't2', role: 'hr', email: '', assignedHr: false }],
    ['an assigned HR user', { token: 't3', role: 'hr' }, { email: 'l@x.y', hr: 'true' }, { token: 't3', role: 'hr', email: 'l@x.y', assignedHr: true }],
    ['no saved session', null, {}, null],
    ['an empty token', { token: '', role: 'hr' }, {}, null],
    ['an unknown role', { token: 't4', role: 'superuser' }, {}, null],
  ])('with remember-me and %s', async (_name, stored, keys, expected) => {
    installFakeHost({ commands: { load_auth_session: () => stored } });
    localStorage.setItem('veraroZuzovaRememberLogin', 'true');
    localStorage.setItem('access_token', 'leak');
    if ('email' in keys) localStorage.setItem('userEmail', keys.email);
    if ('hr' in keys) localStorage.setItem('assignedHr', keys.hr);
    expect(await restoreSession()).toEqual(expected);
    expect(localStorage.getItem('access_token')).toBeNull();
    expect(localStorage.getItem('userRole')).toBe(expected ? expected.role : null);
  });

  it('a failed load reads as no session', async () => {
    installFakeHost({ commands: { load_auth_session: () => Promise.reject('Unable to read auth session: denied') } });
    localStorage.setItem('veraroZuzovaRememberLogin', 'true');
    expect(await restoreSession()).toBeNull();
    expect(console.error).toHaveBeenCalledWith('Failed to load persisted auth session:', 'Unable to read auth session: denied');
  });
});

describe('verifySession', () => {
  const restored: AuthSession = { token: 'tok', role: 'employee', email: '', assignedHr: false };

  it.each<[string, FakeHttpReply, string, Partial<AuthSession> | null]>([
    ['200 with the same role', { status: 200, body: { role: 'employee', email: 'e@x.y', assigned_hr: false } }, 'verified', { role: 'employee', email: 'e@x.y', assignedHr: false }],
    ['200 with an unknown role keeps the restored one', { status: 200, body: { role: 'boss', email: 'e@x.y' } }, 'verified', { role: 'employee', email: 'e@x.y' }],
    ['200 without e-mail keeps the restored one', { status: 200, body: { role: 'employee', assigned_hr: 1 } }, 'verified', { email: '', assignedHr: true }],
    ['403', { status: 403, body: { detail: 'Forbidden' } }, 'rejected', null],
    ['500', { status: 500, body: 'oops' }, 'rejected', null],
    ['401', { status: 401 }, 'rejected', null],
    ['no reply', 'no-reply', 'unreachable', null],
    ['an unreadable success reply', { status: 200, body: '<html>' }, 'unreachable', null],
  ])('%s', async (_name, reply, kind, session) => {
    const host = installFakeHost({ http: () => reply });
    const outcome = await verifySession(restored);
    expect(outcome.kind).toBe(kind);
    if (outcome.kind === 'verified') expect(outcome.session).toMatchObject({ token: 'tok', ...session });
    expect(host.requests).toHaveLength(1);
    expect(host.requests[0]).toMatchObject({ method: 'GET', url: 'http://localhost:8000/auth/verify' });
    expect(host.requests[0].headers.authorization).toBe('Bearer tok');
    expect(host.commandNames().filter((n) => n !== 'plugin:http|fetch')).toEqual([]);
  });

  it('a changed role is written to local storage and to the host session', async () => {
    const host = installFakeHost({
      http: () => ({ status: 200, body: { role: 'hr', email: 'lead@x.y', assigned_hr: true } }),
      commands: { save_auth_session: () => null },
    });
    const outcome = await verifySession(restored);
    expect(outcome).toEqual({ kind: 'verified', session: { token: 'tok', role: 'hr', email: 'lead@x.y', assignedHr: true } });
    expect(localStorage.getItem('userRole')).toBe('hr');
    expect(localStorage.getItem('userEmail')).toBe('lead@x.y');
    expect(localStorage.getItem('assignedHr')).toBe('true');
    expect(host.calls.find((c) => c.name === 'save_auth_session')?.args).toEqual({ token: 'tok', role: 'hr' });
  });
});

describe('a remember-me that cannot be kept', () => {
  const session: AuthSession = { token: 't9', role: 'employee', email: 'e@x.y', assignedHr: false };
  const cause = 'Unable to save auth session: No space left on device (os error 28)';

  const line = () => document.querySelector('.vz-remember-notice')?.textContent ?? null;

  it('says so in one line, why and that the next start asks again, until the sign-out', async () => {
    installFakeHost({
      commands: { save_auth_session: () => Promise.reject(cause), clear_auth_session: () => null },
    });
    render(createElement(RememberNotice));
    persistLogin(session, true);
    await vi.waitFor(() => expect(line()).not.toBeNull());
    expect(line()).toBe(
      `This sign-in could not be remembered (${cause}); the next start will ask you to sign in again.×`,
    );
    act(() => clearSignedInState());
    expect(line()).toBeNull();
  });

  it('says nothing when the session was saved, or when remember-me is off', async () => {
    const host = installFakeHost({ commands: { save_auth_session: () => null, clear_auth_session: () => null } });
    render(createElement(RememberNotice));
    persistLogin(session, true);
    persistLogin(session, false);
    await vi.waitFor(() => expect(host.commandNames()).toEqual(['save_auth_session', 'clear_auth_session']));
    await Promise.resolve();
    expect(line()).toBeNull();
  });
});
