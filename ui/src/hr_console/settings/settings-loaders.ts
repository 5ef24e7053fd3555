// Company and e-mail settings. Placeholder until the settings tab arrives.
import { quietGet, replyObject } from '../kit/hr-api';
import type { CompanySettings, EmailSettings } from '../kit/records';

export function loadCompanySettings(token: string): Promise<CompanySettings> {
  return quietGet(token, '/settings', replyObject, {});
}

export function loadEmailSettings(token: string): Promise<EmailSettings> {
  return quietGet(token, '/settings/email', replyObject, {});
}
