// The organisation's policy and the backend's mail channel as the settings tab holds them: the
// defaults, how replies are read, what a save sends and what it refuses.
import { defaultSmtpHost } from '../../shared/config';
import type { CompanySettings, EmailSettings } from '../kit/records';

export const companySettingsDefaults = {
  requiredDailyHours: 8,
  workingDaysPerWeek: 5,
  gracePeriodMinutes: 15,
  lateToleranceMinutes: 10,
  annualLeaveTotal: 7,
  casualLeaveTotal: 7,
  medicalLeaveTotal: 7,
  shortLeaveTotal: 2,
  shortLeaveHours: 1.5,
  deductionPerMissingHour: 0.5,
  payrollCurrency: 'LKR',
} as const;

export type PolicyNumberKey = Exclude<keyof typeof companySettingsDefaults, 'payrollCurrency'>;

const numberOr = (value: unknown, fallback: number) => {
  const number = typeof value === 'number' ? value : typeof value === 'string' && value.trim() ? Number(value) : NaN;
  return Number.isFinite(number) ? number : fallback;
};

// The reply with every policy key as a number (the currency as text) and its default where the
// reply lacks it; keys beyond the table stay as they came, so that a save sends them back.
export function companySettingsFrom(reply: unknown): CompanySettings {
  const record = reply !== null && typeof reply === 'object' && !Array.isArray(reply) ? (reply as Record<string, unknown>) : {};
  const settings: CompanySettings = { ...record };
  for (const key of Object.keys(companySettingsDefaults) as Array<keyof typeof companySettingsDefaults>) {
    if (key === 'payrollCurrency') continue;
    const fallback = key === 'medicalLeaveTotal' ? numberOr(record.halfDayTotal, companySettingsDefaults.medicalLeaveTotal) : companySettingsDefaults[key];
    settings[key] = numberOr(record[key], fallback);
  }
  settings.payrollCurrency = typeof record.payrollCurrency === 'string' && record.payrollCurrency ? record.payrollCurrency : 'LKR';
  return settings;
}

// The policy as the form shows it: the console's copy over the defaults (the defaults until the
// first load).
export function policyOf(settings: CompanySettings): Record<PolicyNumberKey, number> & { payrollCurrency: string } & CompanySettings {
  return { ...companySettingsDefaults, ...settings } as Record<PolicyNumberKey, number> & { payrollCurrency: string } & CompanySettings;
}

// An emptied number field stores 0.
export const fieldNumber = (text: string) => (text.trim() === '' ? 0 : numberOr(text, 0));

// Hours per day and days per week divide the month's required time: neither may be 0 or below.
export function policyRefusal(settings: CompanySettings): string | null {
  const policy = policyOf(settings);
  if (!(policy.requiredDailyHours > 0)) return 'Required Daily Hours must be greater than 0.';
  if (!(policy.workingDaysPerWeek > 0)) return 'Working Days Per Week must be greater than 0.';
  return null;
}

export interface EmailForm {
  isEnabled: boolean;
  senderEmail: string;
  appPasswordConfigured: boolean;
  hrRecipientEmail: string;
  additionalRecipients: string;
  smtpHost: string;
  smtpPort: number;
  useTls: boolean;
  useSsl: boolean;
  lastTestedAt: string | null;
  lastTestStatus: string | null;
  lastTestError: string | null;
  source: string;
}

// Before the first load: enabled, TLS on, the deployment's default host.
export const emailFormDefaults = (): EmailForm => ({
  isEnabled: true,
  senderEmail: '',
  appPasswordConfigured: false,
  hrRecipientEmail: '',
  additionalRecipients: '',
  smtpHost: defaultSmtpHost,
  smtpPort: 587,
  useTls: true,
  useSsl: false,
  lastTestedAt: null,
  lastTestStatus: null,
  lastTestError: null,
  source: 'unconfigured',
});

const textOr = (value: unknown, fallback = '') => (typeof value === 'string' ? value : fallback);
const optionalText = (value: unknown) => (typeof value === 'string' && value ? value : null);

export function emailFormFrom(reply: unknown): EmailForm {
  const record = reply !== null && typeof reply === 'object' && !Array.isArray(reply) ? (reply as Record<string, unknown>) : {};
  const port = numberOr(record.smtp_port, 587);
  return {
    isEnabled: record.is_enabled === true,
    senderEmail: textOr(record.sender_email),
    appPasswordConfigured: record.app_password_configured === true,
    hrRecipientEmail: textOr(record.hr_recipient_email),
    additionalRecipients: Array.isArray(record.additional_recipients) ? record.additional_recipients.map(String).join(', ') : '',
    smtpHost: textOr(record.smtp_host) || defaultSmtpHost,
    smtpPort: port,
    useTls: record.use_tls === true,
    useSsl: record.use_ssl === true,
    lastTestedAt: optionalText(record.last_tested_at),
    lastTestStatus: optionalText(record.last_test_status),
    lastTestError: optionalText(record.last_test_error),
    source: textOr(record.source) || 'unconfigured',
  };
}

// The console keeps the e-mail form in its list; the defaults until it has loaded.
export const emailFormOf = (settings: EmailSettings): EmailForm => ({ ...emailFormDefaults(), ...(settings as Partial<EmailForm>) });

export function emailSaveRefusal(form: EmailForm, appPassword: string, currentPassword: string): string | null {
  if (!currentPassword) return 'Enter your current HR password to save email settings.';
  if (!form.senderEmail.trim() || !form.hrRecipientEmail.trim()) return 'Sender and HR recipient email addresses are required.';
  if (!form.appPasswordConfigured && !appPassword.trim()) return 'A Gmail App Password is required for the initial setup.';
  return null;
}

export function emailSaveBody(form: EmailForm, appPassword: string, currentPassword: string) {
  return {
    current_password: currentPassword,
    is_enabled: form.isEnabled,
    sender_email: form.senderEmail,
    app_password: appPassword,
    hr_recipient_email: form.hrRecipientEmail,
    additional_recipients: form.additionalRecipients,
    smtp_host: form.smtpHost,
    smtp_port: form.smtpPort,
    use_tls: form.useTls,
    use_ssl: form.useSsl,
  };
}

// "smtp.example:587 / TLS"; " / TLS" only while TLS is on.
export const smtpText = (form: EmailForm) => `${form.smtpHost}:${form.smtpPort}${form.useTls ? ' / TLS' : ''}`;
