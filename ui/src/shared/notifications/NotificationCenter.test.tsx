// The open panel's ages follow the clock between polls, while a poll that finds the list as it
// was renders nothing.
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../../test-support/fake-host';
import { NotificationCenter, pollIntervalMs } from './NotificationCenter';

// Counts the panel's renders.
const drawn = vi.hoisted(() => ({ panel: 0 }));
vi.mock('./NotificationPanel', async (original) => {
  const real = await original<typeof import('./NotificationPanel')>();
  return {
    NotificationPanel: (props: Parameters<typeof real.NotificationPanel>[0]) => {
      drawn.panel += 1;
      return real.NotificationPanel(props);
    },
  };
});

const opened = new Date('2026-07-13T04:00:00Z');
const list = {
  items: [
    { id: 1, title: 'Leave approved', message: 'Enjoy', category: 'leave', severity: 'success', is_read: false, created_at: '2026-07-13T03:59:30Z' },
    { id: 2, title: 'Policy', message: 'Read it', category: 'hr', severity: 'info', is_read: true, created_at: '2026-07-13T02:00:00Z' },
  ],
  unread_count: 1,
};
let served: typeof list;

beforeEach(() => {
  vi.useFakeTimers({ now: opened });
  served = list;
  installFakeHost({
    http: (request) => {
      const path = new URL(request.url).pathname;
      if (path === '/notifications') return { status: 200, body: served };
      if (path === '/notifications/ws-ticket') return { status: 200, body: { ticket: 't-1' } };
      return { status: 404 };
    },
  });
  // A socket that stays connecting: the live state never changes, so only the polls could render.
  vi.stubGlobal(
    'WebSocket',
    class {
      static OPEN = 1;
      readyState = 0;
      close() {}
    },
  );
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('NotificationCenter', () => {
  it('moves the open panel\'s ages on with the clock while equal polls render nothing', async () => {
    render(<NotificationCenter token="tok" isDarkMode role="employee" onNavigate={() => {}} />);
    await act(() => vi.advanceTimersByTimeAsync(0));
    fireEvent.click(screen.getByRole('button', { name: '1 unread notifications' }));
    await act(() => vi.advanceTimersByTimeAsync(0));
    const panel = screen.getByRole('region', { name: 'Notifications' });
    const ages = () => within(panel).getAllByRole('listitem').map((row) => row.querySelector('.vz-small')!.textContent);
    expect(ages()).toEqual(['Just now', '2h ago']);

    const before = drawn.panel;
    await act(() => vi.advanceTimersByTimeAsync(pollIntervalMs));
    expect(ages()).toEqual(['1m ago', '2h ago']);
    await act(() => vi.advanceTimersByTimeAsync(4 * pollIntervalMs));
    expect(ages()).toEqual(['3m ago', '2h ago']);
    // Five polls reached the same list: none of them drew the panel again.
    expect(drawn.panel).toBe(before);
    // A poll with a new item draws it, its age from the clock as well.
    served = { items: [{ ...list.items[0], id: 3, title: 'Ticket answered', created_at: '2026-07-13T04:02:50Z' }, ...list.items], unread_count: 2 };
    await act(() => vi.advanceTimersByTimeAsync(pollIntervalMs));
    expect(drawn.panel).toBeGreaterThan(before);
    expect(ages()).toEqual(['Just now', '3m ago', '2h ago']);
  });
});
