// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { companySettingsFrom, emailFormDefaults, emailFormFrom, emailSaveBody, emailSaveRefusal, fieldNumber, policyRefusal, smtpText } from './settings-rules';

describe('company settings', () => {
  it('reads numbers, falls back to the defaults, takes halfDayTotal for a missing medical total and keeps unknown keys', () => {
    const settings = companySettingsFrom({ requiredDailyHours: '7.5', halfDayTotal: 10, annualLeaveTotal: null, payrollCurrency: 'USD', officeTimezone: 'Asia/Colombo' });
    expect(settings).toMatchObject({ requiredDailyHours: 7.5, medicalLeaveTotal: 10, annualLeaveTotal: 7, workingDaysPerWeek: 5, shortLeaveHours: 1.5, payrollCurrency: 'USD', officeTimezone: 'Asia/Colombo' });
    expect(companySettingsFrom({ medicalLeaveTotal: 4, halfDayTotal: 10 }).medicalLeaveTotal).toBe(4);
    expect(companySettingsFrom('not an object')).toMatchObject({ requiredDailyHours: 8, payrollCurrency: 'LKR' });
  });

  it('stores an emptied field as 0', () => {
    expect(fieldNumber('')).toBe(0);
    expect(fieldNumber('2.5')).toBe(2.5);
  });

  it.each([
    [{ requiredDailyHours: 0 }, 'Required Daily Hours must be greater than 0.'],
    [{ requiredDailyHours: 8, workingDaysPerWeek: -1 }, 'Working Days Per Week must be greater than 0.'],
    [{ requiredDailyHours: 0.5, workingDaysPerWeek: 1 }, null],
    [{}, null],
  ])('refuses divisors of 0 or below: %o', (settings, refusal) => {
    expect(policyRefusal(settings)).toBe(refusal);
  });
});

describe('e-mail settings', () => {
  const reply = {
    is_enabled: true,
    sender_email: 'alerts@veraro.test',
    app_password_configured: true,
    hr_recipient_email: 'hr@veraro.test',
    additional_recipients: ['a@veraro.test', 'b@veraro.test'],
    smtp_port: '465',
    use_ssl: true,
    last_test_status: 'Success',
    source: 'managed',
  };

  it('fills the form from the backend record, and the defaults before any load', () => {
    const form = emailFormFrom(reply);
    expect(form).toMatchObject({ isEnabled: true, additionalRecipients: 'a@veraro.test, b@veraro.test', smtpHost: 'smtp.veraro.test', smtpPort: 465, useTls: false, useSsl: true, source: 'managed', lastTestError: null });
    expect(emailFormFrom({})).toMatchObject({ isEnabled: false, useTls: false, smtpPort: 587, source: 'unconfigured' });
    expect(emailFormDefaults()).toMatchObject({ isEnabled: true, useTls: true, smtpPort: 587 });
  });

  it('shows " / TLS" only while TLS is on', () => {
    expect(smtpText({ ...emailFormFrom(reply), useTls: false })).toBe('smtp.veraro.test:465');
    expect(smtpText(emailFormDefaults())).toBe('smtp.veraro.test:587 / TLS');
  });

  it.each([
    ['no current password', { ...emailFormFrom(reply) }, 'key', '', 'Enter your current HR password to save email settings.'],
    ['a blank recipient', { ...emailFormFrom(reply), hrRecipientEmail: '  ' }, '', 'pw', 'Sender and HR recipient email addresses are required.'],
    ['a first setup without an app password', { ...emailFormFrom(reply), appPasswordConfigured: false }, '   ', 'pw', 'A Gmail App Password is required for the initial setup.'],
    ['a stored app password kept', { ...emailFormFrom(reply) }, '', 'pw', null],
  ])('%s', (_name, form, appPassword, currentPassword, refusal) => {
    expect(emailSaveRefusal(form, appPassword, currentPassword)).toBe(refusal);
  });

  it('sends the recipients as typed and the new app password as typed', () => {
    expect(emailSaveBody(emailFormFrom(reply), '', 'secret')).toEqual({
      current_password: 'secret',
      is_enabled: true,
      sender_email: 'alerts@veraro.test',
      app_password: '',
      hr_recipient_email: 'hr@veraro.test',
      additional_recipients: 'a@veraro.test, b@veraro.test',
      smtp_host: 'smtp.veraro.test',
      smtp_port: 465,
      use_tls: false,
      use_ssl: true,
    });
  });
});
