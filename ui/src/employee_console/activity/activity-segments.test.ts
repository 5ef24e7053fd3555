import { describe, expect, it } from 'vitest';
import { profileImageUrl, screenshotUserName } from '../kit/profile';
import { activeApplicationText, historyActivityRows, topApps } from './activity-segments';

describe('active application text', () => {
  it.each([
    ['x'.repeat(42), `Code – ${'x'.repeat(30)}…`],
    ['y'.repeat(30), `Code – ${'y'.repeat(30)}`],
    ['', 'Code – '],
  ])('title of %i characters', (title, text) => expect(activeApplicationText('Code', title)).toBe(text));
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
