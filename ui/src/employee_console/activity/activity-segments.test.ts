// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { profileImageUrl, screenshotUserName } from '../kit/profile';
import { activeApplicationText, applyWindowSample, closeSegment, historyActivityRows, topApps } from './activity-segments';

describe('active application text', () => {
  it.each([
    ['x'.repeat(42), `Code – ${'x'.repeat(30)}…`],
    ['y'.repeat(30), `Code – ${'y'.repeat(30)}`],
    ['', 'Code – '],
  ])('title of %i characters', (title, text) => expect(activeApplicationText('Code', title)).toBe(text));
});

// A segment is kept from 2 whole seconds on: a window in front for exactly 2 s is a row and is
// sent; 1.999 s is a passing glance. Lengths are whole seconds, rounded down.
describe('the 2-second rule', () => {
  const startedAtMs = 1_783_000_000_000;
  const opened = () => applyWindowSample({ rows: [], open: null }, 'Code', 'main.cpp', startedAtMs, 41);
  const segment = (seconds: number) => ({ session_id: 41, app_name: 'Code', window_title: 'main.cpp', duration_seconds: seconds, is_idle: false });

  it.each<[number, number | 'dropped']>([
    [1999, 'dropped'],
    [2000, 2],
    [2999, 2],
    [3000, 3],
  ])('a window replaced after %i ms: %s', (ms, kept) => {
    const next = applyWindowSample(opened(), 'Slack', 'general', startedAtMs + ms, 41);
    expect(next.rows.map((row) => [row.app, row.durationSeconds])).toEqual(kept === 'dropped' ? [['Slack', 0]] : [['Slack', 0], ['Code', kept]]);
    expect(next.closed).toEqual(kept === 'dropped' ? null : segment(kept));
  });

  it.each<[number, number, number | 'nothing']>([
    [0, 0, 'nothing'],
    [1999, 1, 'nothing'],
    [2000, 2, 2],
    [2999, 2, 2],
  ])('a window closed by a stop after %i ms keeps its row at %i s and sends %s', (ms, shown, sent) => {
    const closed = closeSegment(opened(), startedAtMs + ms, 41);
    expect(closed.rows.map((row) => [row.app, row.durationSeconds])).toEqual([['Code', shown]]);
    expect(closed.closed).toEqual(sent === 'nothing' ? null : segment(sent));
    expect(closed.open).toBeNull();
  });

  it('keeps the row of a long enough segment but sends nothing without a session', () => {
    const next = applyWindowSample(applyWindowSample({ rows: [], open: null }, 'Code', '', startedAtMs, null), 'Slack', '', startedAtMs + 2000, null);
    expect(next.rows.map((row) => row.durationSeconds)).toEqual([0, 2]);
    expect(next.closed).toBeNull();
  });
});

describe('history rows', () => {
  it('keeps today’s activities, newest first, with unreadable durations as 0', () => {
    const rows = historyActivityRows(
      [
        {
          session: {},
          activities: [
            { id: 1, app_name: 'Slack', window_title: 'general', recorded_at: '2026-03-10T03:00:00Z', duration_seconds: 40 },
            { id: 2, app_name: 'Code', window_title: '', recorded_at: '2026-03-10T05:00:00Z', duration_seconds: 'lots' },
            { id: 3, app_name: 'Old', window_title: '', recorded_at: '2026-03-09T18:29:00Z', duration_seconds: 5 },
          ],
        },
        { session: {}, activities: null },
      ],
      new Date('2026-03-10T06:00:00Z'),
    );
    expect(rows.map((r) => [r.id, r.durationSeconds])).toEqual([
      ['activity-2', 0],
      ['activity-1', 40],
    ]);
  });

  it('ranks the five largest applications against the largest', () => {
    const row = (app: string, durationSeconds: number) => ({ app, durationSeconds }) as never;
    const ranked = topApps([row('A', 10), row('B', 40), row('A', 30), row('C', 5), row('D', 1), row('E', 2), row('F', 3)]);
    expect(ranked.map((t) => [t.app, t.seconds, t.share])).toEqual([
      ['A', 40, 1],
      ['B', 40, 1],
      ['C', 5, 0.125],
      ['F', 3, 0.075],
      ['E', 2, 0.05],
    ]);
    expect(topApps([row('A', 0)])[0].share).toBe(0);
  });
});

describe('profile helpers', () => {
  it.each([
    [{ full_name: '  Ana Silva ', email: 'ana@x.test' }, 'Ana Silva'],
    [{ full_name: ' ', email: ' ana.s@x.test ' }, 'ana.s'],
    [{ full_name: '', email: '@x.test' }, '@x.test'],
    [{ full_name: null, email: null }, 'unknown-user'],
    [null, 'unknown-user'],
  ])('upload folder user of %j', (profile, name) => expect(screenshotUserName(profile)).toBe(name));

  it.each([
    ['uploads/a.png', 'http://backend.test/uploads/a.png?t='],
    ['/uploads/a.png', 'http://backend.test/uploads/a.png?t='],
    ['https://cdn.test/a.png', 'https://cdn.test/a.png?t='],
  ])('picture address of %s', (value, prefix) => {
    const url = profileImageUrl(value, 'http://backend.test');
    expect(url?.startsWith(prefix) && /\?t=\d+$/.test(url)).toBe(true);
  });

  it('has no picture address for an empty value', () => expect(profileImageUrl('')).toBeNull());
});
