// HR's changes from the views: attendance corrections and their revert, ignoring and restoring
// punches, the mapping of a terminal code, and the connector settings. Each reports through
// the notice (and the settings save through the log too) and resolves whether it succeeded.
import { biometricPaths, objectOf, replyMessage, requireOk, requireOkDetail, type BackendCall } from './biometric-api';
import { failureText } from './failure';
import { terminalOrigin } from './terminal-client';
import type { ConnectorSettingsForm, LogFn, StatusNotice } from './types';
import { adjustBody } from './view-rules';

export interface ActionIo {
  call: BackendCall;
  notify(notice: StatusNotice | null): void;
  log: LogFn;
}

async function act(io: ActionIo, send: () => Promise<unknown>, success: string, fallback: string): Promise<unknown | null> {
  try {
    const body = await send();
    io.notify({ type: 'success', text: replyMessage(body, success) });
    return body ?? {};
  } catch (error) {
    io.notify({ type: 'error', text: failureText(error, fallback) });
    return null;
  }
}

export async function adjustSummary(io: ActionIo, id: string | number, checkin: string, checkout: string): Promise<boolean> {
  const fallback = 'Failed to update the attendance record.';
  const done = await act(
    io,
    async () => requireOkDetail(await io.call('PATCH', biometricPaths.adjust(id), { json: adjustBody(checkin, checkout) }), fallback).body,
    'Attendance record updated.',
    fallback,
  );
  return done !== null;
}

export async function revertSummary(io: ActionIo, id: string | number): Promise<boolean> {
  const fallback = 'Failed to revert the attendance record.';
  const done = await act(
    io,
    async () => requireOkDetail(await io.call('POST', biometricPaths.revert(id)), fallback).body,
    'Reverted to fingerprint device data.',
    fallback,
  );
  return done !== null;
}

export async function ignorePunch(io: ActionIo, id: string | number, reason: string): Promise<boolean> {
  const trimmed = reason.trim();
  if (!trimmed) return false;
  const done = await act(
    io,
    async () => requireOk(await io.call('PATCH', biometricPaths.ignore(id), { json: { reason: trimmed } })).body,
    'Punch marked as ignored.',
    'Failed to ignore the punch.',
  );
  return done !== null;
}

export async function restorePunch(io: ActionIo, id: string | number): Promise<boolean> {
  const done = await act(
    io,
    async () => requireOk(await io.call('PATCH', biometricPaths.unignore(id))).body,
    'Punch restored.',
    'Failed to restore the punch.',
  );
  return done !== null;
}

// The chosen employee's id as text, or null for "Automatic / unmatched".
export async function updateMapping(io: ActionIo, id: string | number, employeeId: string): Promise<boolean> {
  const fallback = 'Failed to update employee mapping.';
  const done = await act(
    io,
    async () =>
      requireOkDetail(
        await io.call('PATCH', biometricPaths.mapping(id), { json: { employee_id: employeeId === '' ? null : employeeId } }),
        fallback,
      ).body,
    'Employee mapping updated.',
    fallback,
  );
  return done !== null;
}

// PUT of the whole form. Resolves with the reply's `settings` on success, null on failure.
export async function saveConnectorSettings(io: ActionIo, form: ConnectorSettingsForm): Promise<Record<string, unknown> | null> {
  io.notify(null);
  try {
    const reply = requireOk(await io.call('PUT', biometricPaths.settings, { json: form }));
    io.log('Connection settings', 'success', `Saved local connector settings for ${terminalOrigin(form.base_url)}.`);
    io.notify({ type: 'success', text: replyMessage(reply.body, 'Biometric settings saved.') });
    return objectOf(objectOf(reply.body).settings);
  } catch (error) {
    const text = failureText(error, 'Failed to save biometric settings.');
    io.log('Connection settings', 'error', text);
    io.notify({ type: 'error', text });
    return null;
  }
}
