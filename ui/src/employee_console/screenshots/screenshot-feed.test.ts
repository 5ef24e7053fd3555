import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { type Answer, type FakeWorld } from '../kit/testing/fake-deps';
import { feedPage, screenshotImageSrc } from './feed-rules';
import { historyHolding, mountedFeed, shotEvent } from './testing/feed-fixtures';
import { ScreenshotFeed } from './screenshot-feed';

let world: FakeWorld;
let feed: ScreenshotFeed;

beforeEach(async () => {
  ({ world, feed } = await mountedFeed());
});

afterEach(() => {
  feed.unmount();
  vi.useRealTimers();
});

const shot = shotEvent;
const registrations = () =>
  world.apiCalls.filter((c) => c.name === 'registerScreenshot').map((c) => c.args[0]);
const sounds = () => world.events.filter((e) => e === 'play:screenshot').length;

describe('live screenshots', () => {
  it('shows, counts and registers a URL once however often it is announced', async () => {
    world.emit('screenshot-captured', shot('https://media.test/a.jpg'));
    world.emit('screenshot-captured', shot('https://media.test/a.jpg'));
    await vi.advanceTimersByTimeAsync(0);
    const view = feed.view.get();
    expect(view.entries.map((e) => [e.imageUrl, e.appContext])).toEqual([['https://media.test/a.jpg', 'Firefox']]);
    expect(view.count).toBe(1);
    expect(registrations()).toEqual([
      { session_id: 5, image_path: 'https://media.test/a.jpg', thumbnail_path: null },
    ]);
    expect(sounds()).toBe(2);
  });

  it('takes the path when the upload URL is blank, and the sampled app when none is named', async () => {
    world.emit('screenshot-captured', shot(' ', { path: 'https://media.test/b.jpg', app: '' }));
    await vi.advanceTimersByTimeAsync(0);
    expect(feed.view.get().entries.map((e) => [e.imageUrl, e.appContext])).toEqual([
      ['https://media.test/b.jpg', 'Terminal'],
    ]);
  });

  it('ignores shots, silently, while screenshots are disabled, and stops the host loop', async () => {
    feed.setEnabled(false);
    world.emit('screenshot-captured', shot('https://media.test/c.jpg'));
    await vi.advanceTimersByTimeAsync(0);
    expect(feed.view.get().entries).toEqual([]);
    expect(sounds()).toBe(0);
    expect(world.events).toContain('host:stop_screenshot_loop');
  });

  it('shows and counts a shot taken without a session but does not register it', async () => {
    world.session.sessionId = null;
    world.emit('screenshot-captured', shot('https://media.test/d.jpg'));
    await vi.advanceTimersByTimeAsync(0);
    expect(feed.view.get().count).toBe(1);
    expect(registrations()).toEqual([]);
  });
});

describe('registration retry', () => {
  it.each<[string, Answer, boolean]>([
    ['500', { status: 500 }, true],
    ['no reply', 'no-reply', true],
    ['401', { status: 401 }, true],
    ['403', { status: 403 }, false],
    ['422', { status: 422 }, false],
  ])('a registration answered %s is sent again after its wait: %s', async (_n, first, retried) => {
    let calls = 0;
    world.answer('registerScreenshot', () => (calls++ === 0 ? first : { status: 201 }));
    world.emit('screenshot-captured', shot('https://media.test/e.jpg'));
    await vi.advanceTimersByTimeAsync(0);
    // The console now holds another session; the retried one keeps its own.
    world.session.sessionId = 6;
    // Refused for now: again after 10 s. Without a reply: read back (the history holds nothing
    // here) a minute after the attempt, not before.
    await vi.advanceTimersByTimeAsync(first === 'no-reply' ? 59_000 : 9_000);
    expect(registrations()).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1_000);
    const expected = [{ session_id: 5, image_path: 'https://media.test/e.jpg', thumbnail_path: null }];
    expect(registrations()).toEqual(retried ? [...expected, ...expected] : expected);
    expect(feed.pendingRegistrations()).toEqual([]);
    expect(world.warnings).toHaveLength(_n === '422' ? 1 : 0);
  });

  it('keeps failing registrations in order and drops them all when screenshots are switched off', async () => {
    world.answer('registerScreenshot', { status: 503 });
    world.emit('screenshot-captured', shot('https://media.test/1.jpg'));
    world.emit('screenshot-captured', shot('https://media.test/2.jpg'));
    await vi.advanceTimersByTimeAsync(10_000);
    expect(feed.pendingRegistrations().map((r) => r.image_path)).toEqual([
      'https://media.test/1.jpg',
      'https://media.test/2.jpg',
    ]);
    feed.setEnabled(false);
    expect(feed.pendingRegistrations()).toEqual([]);
  });
});

describe('registrations through an outage', () => {
  const registered = (url: string) => registrations().filter((r) => (r as { image_path: string }).image_path === url).length;
  const holding = historyHolding;

  it('a registration that keeps failing holds back no other, and its back-off grows until it succeeds', async () => {
    const start = Date.now();
    const attempts: number[] = [];
    world.answer('registerScreenshot', (registration) => {
      if ((registration as { image_path: string }).image_path !== 'https://media.test/bad.jpg') return { status: 201 };
      attempts.push((Date.now() - start) / 1000);
      return attempts.length < 6 ? { status: 500 } : { status: 201 };
    });
    world.emit('screenshot-captured', shot('https://media.test/bad.jpg'));
    await vi.advanceTimersByTimeAsync(5_000);
    world.emit('screenshot-captured', shot('https://media.test/good.jpg'));
    await vi.advanceTimersByTimeAsync(0);
    expect(registered('https://media.test/good.jpg')).toBe(1);
    // Others' successes in between do not start it over.
    await vi.advanceTimersByTimeAsync(40_000);
    world.emit('screenshot-captured', shot('https://media.test/good2.jpg'));
    await vi.advanceTimersByTimeAsync(1_000_000);
    expect(registered('https://media.test/good2.jpg')).toBe(1);
    expect(attempts).toEqual([0, 10, 30, 70, 150, 310]);
    expect(feed.pendingRegistrations()).toEqual([]);
  });

  it('is retried by a timer backing off from 10 s while nothing else answers, and stops when empty', async () => {
    const attempts: number[] = [];
    const start = Date.now();
    world.answer('registerScreenshot', () => {
      attempts.push((Date.now() - start) / 1000);
      return attempts.length < 5 ? { status: 503 } : { status: 201 };
    });
    world.emit('screenshot-captured', shot('https://media.test/t1.jpg'));
    await vi.advanceTimersByTimeAsync(1_000_000);
    expect(attempts).toEqual([0, 10, 30, 70, 150]);
    expect(feed.pendingRegistrations()).toEqual([]);
  });

  it.each<[string, Array<[number, string]>, number]>([
    ['already stored by the backend is not sent again', [[5, 'https://media.test/u.jpg']], 1],
    ['stored under another session only is sent again', [[6, 'https://media.test/u.jpg']], 2],
    ['missing from the backend is sent again', [], 2],
  ])('a registration without a reply, %s', async (_name, stored, expected) => {
    let calls = 0;
    world.answer('registerScreenshot', () => (calls++ === 0 ? 'no-reply' : { status: 201 }));
    world.answer('history', holding(stored));
    world.emit('screenshot-captured', shot('https://media.test/u.jpg'));
    await vi.advanceTimersByTimeAsync(0);
    // Flushes within the minute after the attempt leave it alone: the backend may still be
    // storing it.
    await feed.flushScreenshotRetryQueue();
    await vi.advanceTimersByTimeAsync(50_000);
    expect(registered('https://media.test/u.jpg')).toBe(1);
    await vi.advanceTimersByTimeAsync(600_000);
    expect(registered('https://media.test/u.jpg')).toBe(expected);
    expect(feed.pendingRegistrations()).toEqual([]);
  });

  it('without a readable history, a registration without a reply waits rather than risk a double', async () => {
    world.answer('registerScreenshot', 'no-reply');
    world.emit('screenshot-captured', shot('https://media.test/w.jpg'));
    await vi.advanceTimersByTimeAsync(0);
    world.answer('registerScreenshot', { status: 201 });
    world.answer('history', { status: 502 });
    await vi.advanceTimersByTimeAsync(600_000);
    expect(registered('https://media.test/w.jpg')).toBe(1);
    expect(feed.pendingRegistrations()).toHaveLength(1);
    world.answer('history', holding([]));
    await vi.advanceTimersByTimeAsync(300_000);
    expect(registered('https://media.test/w.jpg')).toBe(2);
  });
});

describe('history and paging', () => {
  const history = (shots: Array<Record<string, unknown>>, checkIn = '2026-03-10T03:00:00Z') => [
    { session: { id: 1, check_in: checkIn }, activities: [], screenshots: shots },
  ];

  it('counts every shot of today, shows only URLs, and never turns a path into a file address', () => {
    feed.applyHistory([
      ...history([
        { id: 1, image_path: 'https://media.test/h1.jpg', captured_at: '2026-03-10T03:05:00Z', app_context: 'Slack' },
        { id: 2, image_path: null, captured_at: '2026-03-10T03:06:00Z', app_context: null },
        { id: 3, image_path: '/home/user/.ssh/id_rsa', captured_at: '2026-03-10T03:07:00Z' },
        { id: 1, image_path: 'https://media.test/h1.jpg', captured_at: '2026-03-10T03:05:00Z' },
      ]),
      ...history([{ id: 9, image_path: 'https://media.test/old.jpg' }], '2026-03-09T03:00:00Z'),
    ]);
    const view = feed.view.get();
    expect(view.count).toBe(3);
    expect(feedPage(view.entries, view.failedImages, 1).shown.map((e) => e.id)).toEqual(['screenshot-1']);
  });

  it.each([
    ['', ''],
    ['https://media.test/x.jpg', 'https://media.test/x.jpg'],
    ['http://localhost:8000/x.jpg', 'http://localhost:8000/x.jpg'],
    ['asset://localhost/x.jpg', 'asset://localhost/x.jpg'],
    ['C:\\shots\\x.jpg', ''],
    ['/tmp/x.jpg', ''],
    ['file:///etc/passwd', ''],
  ])('image source of %j', (path, src) => expect(screenshotImageSrc(path)).toBe(src));

  it('pages twelve at a time, drops failed images, and a new shot returns to page 1', async () => {
    for (let i = 1; i <= 13; i += 1) world.emit('screenshot-captured', shot(`https://media.test/${i}.jpg`));
    await vi.advanceTimersByTimeAsync(0);
    let view = feed.view.get();
    const second = feedPage(view.entries, view.failedImages, 2);
    expect([second.pages, second.entries.map((e) => e.imageUrl)]).toEqual([2, ['https://media.test/1.jpg']]);
    feed.setPage(2);
    feed.imageFailed('https://media.test/1.jpg');
    view = feed.view.get();
    expect(feedPage(view.entries, view.failedImages, view.page)).toMatchObject({ page: 1, pages: 1 });
    world.emit('screenshot-captured', shot('https://media.test/14.jpg'));
    await vi.advanceTimersByTimeAsync(0);
    expect(feed.view.get()).toMatchObject({ page: 1, count: 14 });
  });
});
