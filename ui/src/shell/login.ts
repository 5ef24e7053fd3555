// The rules of the sign-in screen: which role and e-mail are remembered, how the backend's role
// is read, the request body and the texts of a refused sign-in.
import { apiBaseUrl, designatedHrEmail } from '../shared/config';
import type { Role } from './session';
import {
  hrInstallationIdKey,
  installationIdKey,
  legacyRememberedEmailKey,
  rememberedEmailKey,
  rememberedRoleKey,
  rememberLoginKey,
} from './storage-keys';

export type Side = 'employee' | 'hr';

// The version text the backend expects from sign-ins of this agent.
export const loginAppVersion = '0.1.3';

export const offlineText = '🌐 No internet connection. Please check your network and try again.';
export const missingFieldsText = '📧 Both email and password are required.';
export const notJsonDetail = 'Response was not valid JSON';
export const unreachableText = `Cannot reach the Veraro Zuzova server. Please ensure the backend is running (${apiBaseUrl}).`;

export function initialSide(): Side {
  return localStorage.getItem(rememberedRoleKey) === 'hr' ? 'hr' : 'employee';
}

export function readRememberedEmail(side: Side): string {
  const key = rememberedEmailKey(side);
  const value = localStorage.getItem(key);
  if (side === 'hr') {
    if (value === designatedHrEmail) return value;
    if (value !== null) localStorage.removeItem(key);
    return '';
  }
  if (value !== null) return value;
  if (localStorage.getItem(rememberedRoleKey) === 'employee') {
    return localStorage.getItem(legacyRememberedEmailKey) ?? '';
  }
  return '';
}

export function normalizeRole(serverRole: unknown, sentRole: Side): Role {
  const role = typeof serverRole === 'string' ? serverRole.toLowerCase() : '';
  if (!role) return sentRole;
  if (role === 'admin') return 'admin';
  if (role === 'hr' || role === 'hr_manager') return 'hr';
  return 'employee';
}

const errorRows: Array<[string[], (role: string) => string]> = [
  [['invalid email', 'invalid password', 'invalid credentials'], () => '❌ Incorrect email or password. Please try again.'],
  [
    ['role', 'not authorized'],
    (role) => `⚠️ This account is not authorized as ${role}. Please switch your role or contact HR.`,
  ],
  [
    ['registered to another account', 'installation is registered', 'another account'],
    () =>
      'This desktop app is already registered to another employee account. Please use the registered employee account on this PC, or contact HR/IT support to reassign this device.',
  ],
  [['device', 'hardware', 'hwid'], () => '🚫 This device is not registered for your account. Please contact IT support.'],
  [
    ['left the company'],
    () =>
      'Your employment record shows that you have left the company. Access to Veraro Zuzova is no longer available. Please contact HR if you believe this is incorrect.',
  ],
  [
    ['terminated'],
    () =>
      'Your employment record shows that your employment has been terminated. Access to Veraro Zuzova is no longer available. Please contact HR for further assistance.',
  ],
  [['inactive', 'disabled'], () => '⛔ Your account is currently inactive. Reach out to your administrator.'],
  [['not found'], () => '🔍 No account found with that email. Please check your email or sign up.'],
];

export function loginErrorMessage(detail: string, sentRole: string): string {
  const text = detail.toLowerCase();
  for (const [words, message] of errorRows) {
    if (words.some((word) => text.includes(word))) return message(sentRole.toUpperCase());
  }
  return '⚠️ Login failed. Please verify your credentials and try again.';
}

export interface LoginTarget {
  email: string;
  role: Side;
  installationKey: string;
}

// Who signs in: the designated HR account always as "hr" with its own installation id.
export function loginTarget(typedEmail: string, side: Side): LoginTarget {
  const email = typedEmail.trim().toLowerCase();
  return email === designatedHrEmail
    ? { email, role: 'hr', installationKey: hrInstallationIdKey }
    : { email, role: side, installationKey: installationIdKey };
}

export interface LoginRequest {
  email: string;
  password: string;
  role: Side;
  installation_id: string;
  hardware_id: string;
  app_version: string;
  os_name: string;
}

export function buildLoginRequest(
  target: LoginTarget,
  password: string,
  installationId: string,
  hardwareId: string,
  osName: string,
): LoginRequest {
  return {
    email: target.email,
    password,
    role: target.role,
    installation_id: installationId,
    hardware_id: hardwareId,
    app_version: loginAppVersion,
    os_name: osName,
  };
}

// The remember-me keys after a successful sign-in.
export function rememberAfterLogin(remember: boolean, email: string, role: Role, sentRole: Side): void {
  if (remember) {
    const side: Side = role === 'hr' || role === 'admin' ? 'hr' : 'employee';
    const mayRemember = side === 'employee' || email === designatedHrEmail;
    localStorage.setItem(rememberLoginKey, 'true');
    if (mayRemember) localStorage.setItem(rememberedEmailKey(side), email);
    else localStorage.removeItem(rememberedEmailKey(side));
    localStorage.setItem(rememberedRoleKey, side);
    localStorage.removeItem(legacyRememberedEmailKey);
  } else {
    localStorage.removeItem(rememberLoginKey);
    localStorage.removeItem(rememberedEmailKey(sentRole));
    localStorage.removeItem(legacyRememberedEmailKey);
    localStorage.removeItem(rememberedRoleKey);
  }
}
