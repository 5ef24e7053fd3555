// Screenshot events and backend histories for the feed's unit tests.
import { vi } from 'vitest';
import { type Answer, type FakeWorld, fakeWorld } from '../../kit/testing/fake-deps';
import { ScreenshotFeed } from '../screenshot-feed';

// A mounted feed in a fresh world on the morning of 10 March, registering under session 5, with
// the clock faked and nothing kept from an earlier test.
export async function mountedFeed(owner?: string): Promise<{ world: FakeWorld; feed: ScreenshotFeed }> {
  vi.useFakeTimers({ now: new Date('2026-03-10T04:00:00Z') });
  localStorage.clear();
  const world = fakeWorld(owner);
  world.answer('history', { status: 200, body: [] });
  world.session.sessionId = 5;
  const feed = new ScreenshotFeed(world.deps, world.session, () => 'Terminal', world.outbox);
  feed.mount();
  await world.outbox.begin([]);
  return { world, feed };
}

// A "screenshot-captured" payload announcing `url`.
export const shotEvent = (url: string, extra: Record<string, unknown> = {}) => ({
  app: 'Firefox',
  clicks: 3,
  cloudinary_url: url,
  keys: 10,
  path: url,
  timestamp: 1773115200000,
  ...extra,
});

// The history reply of a backend holding these registrations ([session id, image URL]) in
// today's sessions 5 and 6.
export const historyHolding = (shots: Array<[number, string]>) => (): Answer => ({
  status: 200,
  body: [5, 6].map((id) => ({
    session: { id, check_in: '2026-03-10T03:00:00Z' },
    activities: [],
    screenshots: shots.filter(([s]) => s === id).map(([, url], i) => ({ id: i + 1, image_path: url })),
  })),
});
