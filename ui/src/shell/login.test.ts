import { beforeEach, describe, expect, it } from 'vitest';
import {
  buildLoginRequest,
  initialSide,
  loginErrorMessage,
  loginTarget,
  normalizeRole,
  readRememberedEmail,
  rememberAfterLogin,
} from './login';

const incorrect = '❌ Incorrect email or password. Please try again.';
const registered =
  'This desktop app is already registered to another employee account. Please use the registered employee account on this PC, or contact HR/IT support to reassign this device.';
const device = '🚫 This device is not registered for your account. Please contact IT support.';
const left =
  'Your employment record shows that you have left the company. Access to Veraro Zuzova is no longer available. Please contact HR if you believe this is incorrect.';
const terminated =
  'Your employment record shows that your employment has been terminated. Access to Veraro Zuzova is no longer available. Please contact HR for further assistance.';
const inactive = '⛔ Your account is currently inactive. Reach out to your administrator.';
const notFound = '🔍 No account found with that email. Please check your email or sign up.';
const generic = '⚠️ Login failed. Please verify your credentials and try again.';

describe('loginErrorMessage', () => {
  it.each([
    ['Invalid email or password', 'employee', incorrect],
    ['INVALID CREDENTIALS', 'hr', incorrect],
    ['Invalid credentials.', 'employee', incorrect],
    ['Not authorized for this role', 'hr', '⚠️ This account is not authorized as HR. Please switch your role or contact HR.'],
    ['User is not authorized', 'employee', '⚠️ This account is not authorized as EMPLOYEE. Please switch your role or contact HR.'],
    ['This installation is registered to another account', 'employee', registered],
    ['device belongs to another account', 'employee', registered],
    ['Unknown hardware id', 'employee', device],
    ['HWID mismatch', 'employee', device],
    ['Employee has left the company', 'employee', left],
    ['Contract terminated', 'employee', terminated],
    ['Account disabled', 'employee', inactive],
    ['User inactive', 'employee', inactive],
    ['User not found', 'employee', notFound],
    ['Response was not valid JSON', 'employee', generic],
    ['', 'employee', generic],
  ])('%j as %s', (detail, role, message) => {
    expect(loginErrorMessage(detail, role)).toBe(message);
  });
});

describe('normalizeRole', () => {
  it.each([
    ['ADMIN', 'employee', 'admin'],
    ['hr', 'employee', 'hr'],
    ['HR_Manager', 'employee', 'hr'],
    ['staff', 'hr', 'employee'],
    ['', 'hr', 'hr'],
    [undefined, 'employee', 'employee'],
    [null, 'hr', 'hr'],
  ] as const)('%j sent as %s gives %s', (server, sent, role) => {
    expect(normalizeRole(server, sent)).toBe(role);
  });
});

describe('who signs in', () => {
  it.each([
    ['  HR@Veraro.Test ', 'employee', 'hr@veraro.test', 'hr', 'hr_installation_id'],
    ['Someone@Veraro.Test', 'hr', 'someone@veraro.test', 'hr', 'installation_id'],
    ['a@b.c', 'employee', 'a@b.c', 'employee', 'installation_id'],
  ] as const)('%j on the %s side', (typed, side, email, role, key) => {
    expect(loginTarget(typed, side)).toEqual({ email, role, installationKey: key });
  });

  it('builds the request in its fixed key order with the password untouched', () => {
    const body = buildLoginRequest(loginTarget(' A@B.C ', 'employee'), '  pass word ', 'iid', 'hwid', 'Debian');
    expect(JSON.stringify(body)).toBe(
      '{"email":"a@b.c","password":"  pass word ","role":"employee","installation_id":"iid","hardware_id":"hwid","app_version":"0.1.3","os_name":"Debian"}',
    );
  });
});

describe('remember-me keys', () => {
  beforeEach(() => {
    localStorage.clear();
    localStorage.setItem('veraroZuzovaRememberedEmail', 'old@veraro.test');
  });
  const snapshot = () =>
    Object.fromEntries(
      Object.keys(localStorage)
        .sort()
        .map((k) => [k, localStorage.getItem(k)]),
    );

  // Every case starts with the older single key and a stale HR e-mail stored.
  it.each([
    [
      'employee remembered',
      ['employee@veraro.test', 'employee', 'employee'],
      {
        veraroZuzovaRememberLogin: 'true',
        'veraroZuzovaRememberedEmail:employee': 'employee@veraro.test',
        'veraroZuzovaRememberedEmail:hr': 'stale@veraro.test',
        veraroZuzovaRememberedRole: 'employee',
      },
    ],
    [
      'designated HR remembered',
      ['hr@veraro.test', 'hr', 'hr'],
      {
        veraroZuzovaRememberLogin: 'true',
        'veraroZuzovaRememberedEmail:hr': 'hr@veraro.test',
        veraroZuzovaRememberedRole: 'hr',
      },
    ],
    [
      'second HR: role remembered, e-mail not',
      ['hr2@veraro.test', 'hr', 'hr'],
      { veraroZuzovaRememberLogin: 'true', veraroZuzovaRememberedRole: 'hr' },
    ],
    [
      'admin on the employee side is remembered as the HR side',
      ['admin@veraro.test', 'admin', 'employee'],
      { veraroZuzovaRememberLogin: 'true', veraroZuzovaRememberedRole: 'hr' },
    ],
  ] as const)('%s', (_name, [email, role, sent], expected) => {
    localStorage.setItem('veraroZuzovaRememberedEmail:hr', 'stale@veraro.test');
    rememberAfterLogin(true, email, role, sent);
    expect(snapshot()).toEqual(expected);
  });

  it('not ticked removes the keys of the side sent and keeps the other side', () => {
    localStorage.setItem('veraroZuzovaRememberLogin', 'true');
    localStorage.setItem('veraroZuzovaRememberedRole', 'employee');
    localStorage.setItem('veraroZuzovaRememberedEmail:employee', 'employee@veraro.test');
    localStorage.setItem('veraroZuzovaRememberedEmail:hr', 'hr@veraro.test');
    rememberAfterLogin(false, 'employee@veraro.test', 'employee', 'employee');
    expect(snapshot()).toEqual({ 'veraroZuzovaRememberedEmail:hr': 'hr@veraro.test' });
  });
});

describe('readRememberedEmail and the preselected side', () => {
  beforeEach(() => localStorage.clear());
  it.each([
    ['employee key', { 'veraroZuzovaRememberedEmail:employee': 'e@x.y' }, 'employee', 'e@x.y', 'employee'],
    [
      'older key for a remembered employee',
      { veraroZuzovaRememberedEmail: 'old@x.y', veraroZuzovaRememberedRole: 'employee' },
      'employee',
      'old@x.y',
      'employee',
    ],
    ['older key ignored for HR', { veraroZuzovaRememberedEmail: 'old@x.y', veraroZuzovaRememberedRole: 'hr' }, 'employee', '', 'hr'],
    ['designated HR', { 'veraroZuzovaRememberedEmail:hr': 'hr@veraro.test', veraroZuzovaRememberedRole: 'hr' }, 'hr', 'hr@veraro.test', 'hr'],
    ['other HR e-mail dropped', { 'veraroZuzovaRememberedEmail:hr': 'hr2@veraro.test' }, 'hr', '', 'employee'],
  ] as const)('%s', (_name, stored, side, email, preselected) => {
    for (const [k, v] of Object.entries(stored)) localStorage.setItem(k, v);
    expect(readRememberedEmail(side)).toBe(email);
    expect(initialSide()).toBe(preselected);
    if (email === '' && side === 'hr') expect(localStorage.getItem('veraroZuzovaRememberedEmail:hr')).toBeNull();
  });
});
