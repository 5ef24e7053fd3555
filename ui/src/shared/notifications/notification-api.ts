// The notification centre's backend requests, all through the host's HTTP plugin.
import { apiPath, backendFetch, readJsonObject } from '../backend';

export interface Reply {
  ok: boolean;
  data: Record<string, unknown>;
}

// Rejects only when there was no reply at all.
async function send(path: string, token: string, init: { method?: string; json?: unknown; query?: Record<string, number> } = {}): Promise<Reply> {
  const response = await backendFetch(path, { token, ...init });
  return { ok: response.ok, data: await readJsonObject(response) };
}

export const fetchNotifications = (token: string) => send('/notifications', token, { query: { limit: 50 } });
export const requestSocketTicket = (token: string) => send('/notifications/ws-ticket', token, { method: 'POST' });
export const markRead = (token: string, id: string | number) =>
  send(apiPath('notifications', id, 'read'), token, { method: 'PATCH' });
export const markAllRead = (token: string) => send('/notifications/read-all', token, { method: 'POST' });
export const postAnnouncement = (token: string, title: string, message: string) =>
  send('/notifications/announcements', token, {
    method: 'POST',
    json: { title, message, send_to_all: true, severity: 'info' },
  });
