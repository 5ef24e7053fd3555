// The live connection: a one-time ticket, then the WebSocket, kept open with "ping" every 25 s
// and reopened after a wait that doubles from 1 s up to 30 s. Polling goes on meanwhile.
import { useEffect, useRef, useState } from 'react';
import { apiSocketUrl } from '../backend';
import { requestSocketTicket } from './notification-api';
import { readSocketMessage, reconnectDelay, type Notification } from './notification-model';

export const pingIntervalMs = 25_000;

export interface SocketHandlers {
  onNotification: (notification: Notification) => void;
  onUnreadCount: (count: number) => void;
}

export function useNotificationSocket(token: string, handlers: SocketHandlers): boolean {
  const [live, setLive] = useState(false);
  const handlersRef = useRef(handlers);
  handlersRef.current = handlers;
  const attempt = useRef(0);

  useEffect(() => {
    let gone = false;
    let socket: WebSocket | null = null;
    let pingTimer: ReturnType<typeof setInterval> | null = null;
    let retryTimer: ReturnType<typeof setTimeout> | null = null;

    const stopPings = () => {
      if (pingTimer !== null) clearInterval(pingTimer);
      pingTimer = null;
    };
    const retryLater = () => {
      stopPings();
      if (gone) return;
      setLive(false);
      const delay = reconnectDelay(attempt.current);
      attempt.current += 1;
      retryTimer = setTimeout(() => void connect(), delay);
    };
    const connect = async () => {
      retryTimer = null;
      let ticket: unknown;
      try {
        const reply = await requestSocketTicket(token);
        ticket = reply.ok ? reply.data.ticket : undefined;
      } catch {
        ticket = undefined;
      }
      if (gone) return;
      if (typeof ticket !== 'string' || !ticket) {
        // "Unable to authorize notifications.": never shown, the status line says reconnecting.
        retryLater();
        return;
      }
      let ws: WebSocket;
      try {
        ws = new WebSocket(apiSocketUrl('/notifications/ws', { ticket }));
      } catch {
        retryLater();
        return;
      }
      socket = ws;
      ws.onopen = () => {
        attempt.current = 0;
        setLive(true);
        pingTimer = setInterval(() => {
          if (ws.readyState === WebSocket.OPEN) ws.send('ping');
        }, pingIntervalMs);
      };
      ws.onmessage = (event) => {
        const message = readSocketMessage(event.data);
        if (message.kind === 'notification') handlersRef.current.onNotification(message.notification);
        else if (message.kind === 'unread_count') handlersRef.current.onUnreadCount(message.count);
      };
      ws.onerror = () => ws.close();
      ws.onclose = () => {
        if (socket === ws) socket = null;
        retryLater();
      };
    };

    void connect();
    return () => {
      gone = true;
      stopPings();
      if (retryTimer !== null) clearTimeout(retryTimer);
      socket?.close();
      socket = null;
      setLive(false);
    };
  }, [token]);

  return live;
}
