// The signed-in state and the steps that start, restore, check and end it. Storage and host
// calls live here so that App only decides what to show.
import { backendFetch, readJson } from '../shared/backend';
import { invoke } from '../shared/host';
import {
  assignedHrKey,
  rememberLoginKey,
  staleTokenKeys,
  userEmailKey,
  userRoleKey,
} from './storage-keys';
import { setRememberNotice } from './RememberNotice';

export type Role = 'employee' | 'hr' | 'admin';

export interface AuthSession {
  token: string;
  role: Role;
  email: string;
  assignedHr: boolean;
}

export const anotherDeviceNotice =
  'Your account has been logged in from another device. This session has been stopped.';
export const invalidSessionNotice = 'Your session is no longer valid. Please sign in again.';
export const unvalidatedSessionNotice =
  'Tracking was stopped because the session could not be validated. Please reconnect and sign in again.';

// The line shown while signed in when remember-me could not keep the session on this device.
export function notRememberedNotice(error: unknown): string {
  const cause = typeof error === 'string' ? error : error instanceof Error ? error.message : String(error);
  return `This sign-in could not be remembered (${cause}); the next start will ask you to sign in again.`;
}

// Saves the session for the next start; a failure is logged and said in one line on the screen.
function saveForNextStart(session: AuthSession): void {
  void invoke('save_auth_session', { token: session.token, role: session.role }).catch((error: unknown) => {
    console.error('Failed to persist auth session:', error);
    setRememberNotice(notRememberedNotice(error));
  });
}

export function isKnownRole(role: unknown): role is Role {
  return role === 'employee' || role === 'hr' || role === 'admin';
}

// Host command failures never block a screen change: they are written to the console only.
function logFailure(prefix: string) {
  return (error: unknown) => {
    console.error(prefix, error);
  };
}

export async function restoreSession(): Promise<AuthSession | null> {
  for (const key of staleTokenKeys) localStorage.removeItem(key);
  if (localStorage.getItem(rememberLoginKey) !== 'true') {
    localStorage.removeItem(userRoleKey);
    localStorage.removeItem(userEmailKey);
    localStorage.removeItem(assignedHrKey);
    await invoke('clear_auth_session').catch(logFailure('Failed to clear non-remembered auth session:'));
    return null;
  }
  let stored: unknown;
  try {
    stored = await invoke('load_auth_session');
  } catch (error) {
    console.error('Failed to load persisted auth session:', error);
    return null;
  }
  if (!stored || typeof stored !== 'object') return null;
  const { token, role } = stored as { token?: unknown; role?: unknown };
  if (typeof token !== 'string' || !token || !isKnownRole(role)) return null;
  localStorage.setItem(userRoleKey, role);
  return {
    token,
    role,
    email: localStorage.getItem(userEmailKey) ?? '',
    assignedHr: localStorage.getItem(assignedHrKey) === 'true',
  };
}

export type VerifyOutcome =
  | { kind: 'verified'; session: AuthSession }
  | { kind: 'rejected' }
  | { kind: 'unreachable' };

// The start-up check of a restored session with the backend.
export async function verifySession(restored: AuthSession): Promise<VerifyOutcome> {
  let response: Response;
  try {
    response = await backendFetch('/auth/verify', { token: restored.token });
  } catch {
    return { kind: 'unreachable' };
  }
  if (!response.ok) return { kind: 'rejected' };
  const reply = await readJson(response);
  if (!reply || typeof reply !== 'object' || Array.isArray(reply)) return { kind: 'unreachable' };
  const { role, email, assigned_hr: assignedHr } = reply as Record<string, unknown>;
  const session: AuthSession = {
    token: restored.token,
    role: isKnownRole(role) ? role : restored.role,
    email: typeof email === 'string' ? email : restored.email,
    assignedHr: Boolean(assignedHr),
  };
  localStorage.setItem(userEmailKey, session.email);
  localStorage.setItem(assignedHrKey, String(session.assignedHr));
  if (session.role !== restored.role) {
    localStorage.setItem(userRoleKey, session.role);
    saveForNextStart(session);
  }
  return { kind: 'verified', session };
}

// The storage side of a successful sign-in.
export function persistLogin(session: AuthSession, remember: boolean): void {
  setRememberNotice('');
  localStorage.setItem(userRoleKey, session.role);
  localStorage.setItem(userEmailKey, session.email);
  localStorage.setItem(assignedHrKey, session.assignedHr ? 'true' : 'false');
  if (remember) {
    localStorage.setItem(rememberLoginKey, 'true');
    saveForNextStart(session);
  } else {
    localStorage.removeItem(rememberLoginKey);
    void invoke('clear_auth_session').catch(logFailure('Failed to clear auth session:'));
  }
}

// The storage side of a sign-out. The remember-me keys stay, so the sign-in screen keeps them.
export function clearSignedInState(): void {
  setRememberNotice('');
  localStorage.removeItem(userRoleKey);
  localStorage.removeItem(userEmailKey);
  localStorage.removeItem(assignedHrKey);
  void invoke('clear_auth_session').catch(logFailure('Failed to clear auth session:'));
  void invoke('clear_biometric_connector_credential').catch(
    logFailure('Failed to clear biometric connector credential:'),
  );
}

export function currentTimeZone(): string {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || 'Unknown';
  } catch {
    return 'Unknown';
  }
}
