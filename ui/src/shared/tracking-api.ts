// The backend calls that carry the tracked record (sessions, activity, idle periods, screenshot
// registrations) and the history they are read back from. Each resolves with the Response
// whatever its status and rejects when there is no reply at all.
import { apiPath, backendFetch } from './backend';

export type SessionId = number | string;

export interface ActivitySegment {
  session_id: SessionId;
  app_name: string;
  window_title: string;
  duration_seconds: number;
  is_idle: false;
}

export interface ScreenshotRegistration {
  session_id: SessionId;
  image_path: string;
  thumbnail_path: null;
}

const post = (path: string, token: string, json?: unknown) =>
  backendFetch(path, { method: 'POST', token, json });

export const trackingApi = {
  startSession: (token: string, deviceUuid: string) =>
    post(apiPath('tracking', 'start'), token, { device_uuid: deviceUuid }),
  stopSession: (token: string, sessionId: SessionId) =>
    post(apiPath('tracking', 'stop'), token, { session_id: sessionId }),
  currentSession: (token: string) => backendFetch(apiPath('tracking', 'current-session'), { token }),
  history: (token: string, dateKey?: string) =>
    backendFetch(apiPath('tracking', 'history'), { token, query: dateKey ? { date: dateKey } : undefined }),
  sendActivityBatch: (token: string, activities: ActivitySegment[]) =>
    post(apiPath('tracking', 'activity', 'batch'), token, { activities }),
  sendActivity: (token: string, segment: ActivitySegment) => post(apiPath('tracking', 'activity'), token, segment),
  startIdle: (token: string, sessionId: SessionId, idleSeconds: number) =>
    post(apiPath('tracking', 'idle', 'start'), token, { session_id: sessionId, idle_seconds: idleSeconds }),
  endIdle: (token: string, idleId: unknown) =>
    post(apiPath('tracking', 'idle', 'end'), token, { idle_id: idleId, deduction_percentage: 1 }),
  registerScreenshot: (token: string, registration: ScreenshotRegistration) =>
    post(apiPath('tracking', 'screenshot'), token, registration),
  logout: (token: string) => post(apiPath('auth', 'logout'), token),
};

export type TrackingApi = typeof trackingApi;
