// The employee console's backend calls, one typed function each. Every one goes through the
// host's HTTP plugin with the bearer token; each resolves with the Response whatever its status
// (the caller reads it by its own rules) and rejects when there is no reply at all.
import { apiPath, apiUrl, backendFetch, bearer } from '../../shared/backend';
import { hostFetch } from '../../shared/host';

export interface ActivitySegment {
  session_id: number | string;
  app_name: string;
  window_title: string;
  duration_seconds: number;
  is_idle: false;
}

export interface ScreenshotRegistration {
  session_id: number | string;
  image_path: string;
  thumbnail_path: null;
}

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
  // Profile and account.
  getProfile: (token: string) =>
    backendFetch(apiPath('auth', 'me'), {
      token,
      headers: { 'Content-Type': 'application/json' },
    }),
  updateProfile: (token: string, form: FormData) => postForm(apiPath('auth', 'me'), token, form),
  changePassword: (token: string, body: { old_password: string; new_password: string }) =>
    post(apiPath('auth', 'change-password'), token, body),
  logout: (token: string) => post(apiPath('auth', 'logout'), token),

  // Tracked time.
  startSession: (token: string, deviceUuid: string) =>
    post(apiPath('tracking', 'start'), token, { device_uuid: deviceUuid }),
  stopSession: (token: string, sessionId: number | string) =>
    post(apiPath('tracking', 'stop'), token, { session_id: sessionId }),
  currentSession: (token: string) => get(apiPath('tracking', 'current-session'), token),
  history: (token: string, dateKey?: string) =>
    get(apiPath('tracking', 'history'), token, dateKey ? { date: dateKey } : undefined),

  // Activity and idle.
  sendActivityBatch: (token: string, activities: ActivitySegment[]) =>
    post(apiPath('tracking', 'activity', 'batch'), token, { activities }),
  sendActivity: (token: string, segment: ActivitySegment) =>
    post(apiPath('tracking', 'activity'), token, segment),
  startIdle: (token: string, sessionId: number | string, idleSeconds: number) =>
    post(apiPath('tracking', 'idle', 'start'), token, {
      session_id: sessionId,
      idle_seconds: idleSeconds,
    }),
  endIdle: (token: string, idleId: unknown) =>
    post(apiPath('tracking', 'idle', 'end'), token, { idle_id: idleId, deduction_percentage: 1 }),

  // Screenshots.
  registerScreenshot: (token: string, registration: ScreenshotRegistration) =>
    post(apiPath('tracking', 'screenshot'), token, registration),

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

// The same calls, with `onAnswered` told of every reply with a 2xx status: the moment the backend
// is known to answer again.
export function watchReplies(api: ConsoleApi, onAnswered: () => void): ConsoleApi {
  const watched = {} as Record<string, (...args: never[]) => Promise<Response>>;
  for (const [name, call] of Object.entries(api) as Array<[string, (...args: never[]) => Promise<Response>]>) {
    watched[name] = async (...args) => {
      const response = await call(...args);
      if (response.ok) onAnswered();
      return response;
    };
  }
  return watched as unknown as ConsoleApi;
}
