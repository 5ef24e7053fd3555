// The employee console's backend calls, one typed function each. Every one goes through the
// host's HTTP plugin with the bearer token; each resolves with the Response whatever its status
// (the caller reads it by its own rules) and rejects when there is no reply at all.
import { apiPath, apiUrl, backendFetch, bearer } from '../../shared/backend';
import { hostFetch } from '../../shared/host';
import { trackingApi } from '../../shared/tracking-api';

export type { ActivitySegment, ScreenshotRegistration } from '../../shared/tracking-api';

export type ChartPeriod = 'day' | 'week' | 'month' | 'year';

const post = (path: string, token: string, json?: unknown) =>
  backendFetch(path, { method: 'POST', token, json });
const get = (path: string, token: string, query?: Record<string, string>) =>
  backendFetch(path, { token, query });

// A multipart form through the HTTP plugin: the form is serialised here so that its content type,
// which carries the part boundary, travels with the bytes.
async function postForm(path: string, token: string, form: FormData): Promise<Response> {
  const encoded = new Response(form);
  const headers: Record<string, string> = { Authorization: bearer(token) };
  const type = encoded.headers.get('content-type');
  if (type) headers['Content-Type'] = type;
  const body = new Uint8Array(await encoded.arrayBuffer());
  return hostFetch(apiUrl(path), { method: 'POST', headers, body });
}

export const consoleApi = {
  // Tracked time, activity, idle periods, screenshots and the sign-out request.
  ...trackingApi,

  // Profile and account.
  getProfile: (token: string) =>
    backendFetch(apiPath('auth', 'me'), {
      token,
      headers: { 'Content-Type': 'application/json' },
    }),
  updateProfile: (token: string, form: FormData) => postForm(apiPath('auth', 'me'), token, form),
  changePassword: (token: string, body: { old_password: string; new_password: string }) =>
    post(apiPath('auth', 'change-password'), token, body),

  // Attendance and analytics.
  attendanceDay: (token: string, dateKey: string) =>
    get(apiPath('attendance', 'me', 'day'), token, { date_value: dateKey }),
  workedHours: (token: string, period: ChartPeriod) =>
    backendFetch(apiPath('analytics', 'worked-hours'), {
      token,
      query: { period },
      headers: { 'Content-Type': 'application/json' },
    }),

  // Leave and the company calendar.
  leavePolicy: (token: string) => get(apiPath('leave', 'policy'), token),
  leaveBalance: (token: string) => get(apiPath('leave', 'balance'), token),
  leaveRequests: (token: string) => get(apiPath('leave', 'requests'), token),
  leaveReasonTemplates: (token: string) => get(apiPath('leave', 'reason-templates'), token),
  submitLeaveRequest: (token: string, body: Record<string, unknown>) =>
    post(apiPath('leave', 'requests'), token, body),
  holidays: (token: string) => get(apiPath('holidays'), token),

  // Manual hours and support.
  manualHoursRequests: (token: string) => get(apiPath('hours', 'manual-requests'), token),
  submitManualHours: (token: string, body: Record<string, unknown>) =>
    post(apiPath('hours', 'manual-requests'), token, body),
  submitSupportTicket: (
    token: string,
    body: { subject: string; description: string; priority: string },
  ) => post(apiPath('support', 'ticket'), token, body),
};

export type ConsoleApi = typeof consoleApi;
