// /settings: the organisation's policy (read by everyone signed in, written whole by HR, unknown
// keys kept), and /settings/email: the mail channel for leave notifications, whose app password
// is stored but never returned; saving and testing check the HR user's own password.
import { invalid, nowMs } from '../lib/employee-time.mjs';
import { requireHr } from './hr-employees.mjs';

const passwordOk = (state, ctx, password) => typeof password === 'string' && state.findUser(ctx.user.email)?.password === password;

export function register(router, state) {
  state.companySettings = {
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
    officeTimezone: 'Asia/Colombo',
  };
  state.emailSettings = {
    is_enabled: false,
    sender_email: '',
    app_password: '',
    hr_recipient_email: '',
    additional_recipients: [],
    smtp_host: 'smtp.veraro.test',
    smtp_port: 587,
    use_tls: true,
    use_ssl: false,
    last_tested_at: null,
    last_test_status: null,
    last_test_error: null,
    source: 'unconfigured',
  };
  state.sentTestMails = [];

  const emailReply = () => {
    const { app_password: stored, ...fields } = state.emailSettings;
    return { ...fields, app_password_configured: Boolean(stored) };
  };

  router.add('GET', '/settings', (req, ctx) => (ctx.user ? { body: state.companySettings } : ctx.unauthorized()));

  router.add('PUT', '/settings', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    if (!req.json || typeof req.json !== 'object' || Array.isArray(req.json)) return invalid('a settings object is required');
    state.companySettings = { ...state.companySettings, ...req.json };
    return { body: state.companySettings };
  });

  router.add('GET', '/settings/email', (req, ctx) => requireHr(ctx) ?? { body: emailReply() });

  router.add('PUT', '/settings/email', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const body = req.json ?? {};
    if (!passwordOk(state, ctx, body.current_password)) return { status: 403, body: { detail: 'Current HR password is incorrect.' } };
    const appPassword = typeof body.app_password === 'string' && body.app_password.trim() ? body.app_password.trim() : state.emailSettings.app_password;
    if (!appPassword) return invalid('An app password is required.');
    state.emailSettings = {
      ...state.emailSettings,
      is_enabled: body.is_enabled === true,
      sender_email: String(body.sender_email ?? ''),
      app_password: appPassword,
      hr_recipient_email: String(body.hr_recipient_email ?? ''),
      additional_recipients: String(body.additional_recipients ?? '').split(',').map((a) => a.trim()).filter(Boolean),
      smtp_host: String(body.smtp_host ?? state.emailSettings.smtp_host),
      smtp_port: Number(body.smtp_port) || 587,
      use_tls: body.use_tls === true,
      use_ssl: body.use_ssl === true,
      source: 'managed',
    };
    return { body: { message: 'Email notification settings saved securely.' } };
  });

  router.add('POST', '/settings/email/test', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    if (!passwordOk(state, ctx, req.json?.current_password)) return { status: 403, body: { detail: 'Current HR password is incorrect.' } };
    const configured = state.emailSettings.sender_email && state.emailSettings.app_password;
    state.emailSettings.last_tested_at = new Date(nowMs(state)).toISOString();
    state.emailSettings.last_test_status = configured ? 'Success' : 'Failed';
    state.emailSettings.last_test_error = configured ? null : 'No sender configured';
    if (!configured) return { status: 400, body: { detail: 'Email settings are not configured.' } };
    state.sentTestMails.push({ to: state.emailSettings.hr_recipient_email });
    return { body: { message: `Test email sent to ${state.emailSettings.hr_recipient_email}.` } };
  });
}
