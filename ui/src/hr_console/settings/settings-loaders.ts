// Company and e-mail settings on the backend.
import { apiErrorText } from '../../shared/hr-text';
import { hrRequest, type HrReply } from '../kit/hr-api';
import type { CompanySettings, EmailSettings } from '../kit/records';
import { companySettingsFrom, emailFormFrom, type EmailForm } from './settings-rules';

export async function loadCompanySettings(token: string): Promise<CompanySettings> {
  const reply = await hrRequest(token, '/settings');
  if (!reply.ok) throw new Error('Failed to load settings');
  return companySettingsFrom(reply.body);
}

export function saveCompanySettings(token: string, settings: CompanySettings): Promise<HrReply> {
  return hrRequest(token, '/settings', { method: 'PUT', json: settings });
}

// The e-mail form, read from the backend's record.
export async function loadEmailSettings(token: string): Promise<EmailSettings> {
  const reply = await hrRequest(token, '/settings/email');
  if (!reply.ok) throw new Error(apiErrorText(reply.body ?? {}, 'Failed to load email notification settings.'));
  return emailFormFrom(reply.body) as unknown as EmailSettings & EmailForm;
}

// The reply's `message`, or rejects with the backend's error text.
async function mailRequest(token: string, path: string, method: 'PUT' | 'POST', json: unknown, fallback: string): Promise<string> {
  const reply = await hrRequest(token, path, { method, json });
  if (!reply.ok) throw new Error(apiErrorText(reply.body ?? {}, fallback));
  const message = reply.body !== null && typeof reply.body === 'object' ? (reply.body as Record<string, unknown>).message : undefined;
  return typeof message === 'string' ? message : '';
}

export const saveEmailSettings = (token: string, body: unknown) => mailRequest(token, '/settings/email', 'PUT', body, 'Failed to save email notification settings.');

export const sendTestEmail = (token: string, currentPassword: string) =>
  mailRequest(token, '/settings/email/test', 'POST', { current_password: currentPassword }, 'Email test failed.');
