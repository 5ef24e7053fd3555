// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { appActivityRows, readAppActivity, readAttendanceTrend } from './app-activity';

describe('app activity list', () => {
  const reply = {
    total_seconds: 3600,
    items: [
      {
        app_name: 'Code',
        window_title: 'main.ts',
        is_idle: false,
        duration_seconds: 2700,
        first_seen: '2026-03-09T03:30:00Z',
        last_seen: '2026-03-09T04:15:05Z',
      },
      { app_name: 'Idle', window_title: '', is_idle: true, duration_seconds: 890, first_seen: 'yesterday', last_seen: '2026-03-09T05:00:00Z' },
      { app_name: 'Slack', window_title: null, is_idle: 'yes', duration_seconds: 10, first_seen: '2026-03-09T05:00:00Z' },
    ],
  };

  it('gives each item its share, time range in the zone, duration and bar', () => {
    expect(appActivityRows(readAppActivity(reply))).toEqual([
      {
        appName: 'Code',
        idle: false,
        windowTitle: 'main.ts',
        timeRange: '9:00:00 AM – 9:45:05 AM',
        duration: '0h 45m',
        share: 75,
        barPercent: 75,
      },
      { appName: 'Idle', idle: true, windowTitle: 'No window title', timeRange: 'Time unavailable', duration: '0h 14m', share: 25, barPercent: 25 },
      { appName: 'Slack', idle: false, windowTitle: 'No window title', timeRange: 'Time unavailable', duration: '0h 00m', share: 0, barPercent: 1 },
    ]);
  });

  it('shows every share as 0 % with a minimal bar when the total is 0', () => {
    const rows = appActivityRows(readAppActivity({ ...reply, total_seconds: 0 }));
    expect(rows.map((r) => [r.share, r.barPercent])).toEqual([
      [0, 1],
      [0, 1],
      [0, 1],
    ]);
  });

  it('reads a reply without items as an empty day', () => {
    expect(readAppActivity({ detail: 'x' })).toEqual({ items: [], total_seconds: 0 });
    expect(readAppActivity(null)).toEqual({ items: [], total_seconds: 0 });
  });

  it('reads trend rows and nothing from a reply that is not a list', () => {
    expect(readAttendanceTrend([{ name: 'Mon', worked: 7.5, missing: 0.5 }, { name: 'Tue' }])).toEqual([
      { name: 'Mon', worked: 7.5, missing: 0.5 },
      { name: 'Tue', worked: 0, missing: 0 },
    ]);
    expect(readAttendanceTrend({ rows: [] })).toEqual([]);
  });
});
