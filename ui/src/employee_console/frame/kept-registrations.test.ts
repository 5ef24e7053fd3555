// Screenshot registrations the backend never confirmed outlive the console and the program: the
// user's outbox keeps them in the host's file, and the next start of the same user sends them in
// its start-up sequence, under their own sessions and before the stale-session check closes the
// session they belong to.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ActivitySampler } from '../activity/activity-sampler';
import { disposeOutboxes, fakeWorld, type FakeWorld } from '../kit/testing/fake-deps';
import { ScreenshotFeed } from '../screenshots/screenshot-feed';
import { historyHolding, mountedFeed, shotEvent } from '../screenshots/testing/feed-fixtures';
import { TrackingEngine } from '../tracking/tracking-engine';

afterEach(() => {
  disposeOutboxes();
  vi.useRealTimers();
});

const shot = shotEvent;
const holding = historyHolding;

// The program starts again for `owner` (its earlier run ended with `earlier`'s outbox).
function nextStart(earlier: FakeWorld, owner = earlier.owner) {
  earlier.outbox.dispose();
  const nextWorld = fakeWorld(owner);
  nextWorld.answer('currentSession', { status: 200, body: { has_active_session: true, session_id: 5 } });
  const sampler = new ActivitySampler(nextWorld.deps, nextWorld.session, nextWorld.outbox);
  const nextFeed = new ScreenshotFeed(nextWorld.deps, nextWorld.session, () => '', nextWorld.outbox);
  const engine = new TrackingEngine(
    nextWorld.deps,
    nextWorld.session,
    sampler,
    nextFeed,
    { profile: () => null, screenshotsEnabled: () => true, onLogout: () => {} },
    nextWorld.outbox,
  );
  const mount = () => {
    nextFeed.mount();
    engine.mount();
  };
  const end = () => {
    engine.unmount();
    nextFeed.unmount();
    sampler.unmount();
  };
  return { nextWorld, nextFeed, engine, mount, end };
}

describe('at the next start', () => {
  it('sends what the last run left, with its own session ids, before the stale session is closed', async () => {
    const { world, feed } = await mountedFeed();
    world.answer('registerScreenshot', { status: 500 });
    world.emit('screenshot-captured', shot('https://media.test/k1.jpg'));
    world.session.sessionId = 6;
    world.emit('screenshot-captured', shot('https://media.test/k2.jpg'));
    world.emit('screenshot-captured', shot('https://media.test/k3.jpg'));
    await vi.advanceTimersByTimeAsync(0);
    feed.unmount();

    const next = nextStart(world);
    // k2 reached the backend although its reply said otherwise.
    next.nextWorld.answer('history', holding([[6, 'https://media.test/k2.jpg']]));
    next.nextWorld.answer('registerScreenshot', { status: 201 });
    next.mount();
    await vi.advanceTimersByTimeAsync(0);
    const order = next.nextWorld.apiCalls
      .filter((c) => c.name === 'registerScreenshot' || c.name === 'stopSession')
      .map((c) => (c.name === 'stopSession' ? 'stop' : (c.args[0] as { session_id: number; image_path: string })));
    expect(order).toEqual([
      { session_id: 5, image_path: 'https://media.test/k1.jpg', thumbnail_path: null },
      { session_id: 6, image_path: 'https://media.test/k3.jpg', thumbnail_path: null },
      'stop',
    ]);
    // The start-up's history is the only read.
    expect(next.nextWorld.apiCalls.filter((c) => c.name === 'history' && c.args[0] === undefined)).toHaveLength(1);
    expect(next.nextFeed.pendingRegistrations()).toEqual([]);
    next.end();
  });

  it("keeps one user's registrations from another user's start", async () => {
    const { world, feed } = await mountedFeed('first@veraro.test');
    world.answer('registerScreenshot', { status: 500 });
    world.emit('screenshot-captured', shot('https://media.test/m.jpg'));
    await vi.advanceTimersByTimeAsync(0);
    feed.unmount();

    const other = nextStart(world, 'second@veraro.test');
    other.nextWorld.answer('history', { status: 200, body: [] });
    other.mount();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(other.nextWorld.apiCalls.filter((c) => c.name === 'registerScreenshot')).toEqual([]);
    other.end();

    const same = nextStart(other.nextWorld, 'first@veraro.test');
    same.nextWorld.answer('history', { status: 200, body: [] });
    same.mount();
    await vi.advanceTimersByTimeAsync(0);
    expect(same.nextWorld.apiCalls.filter((c) => c.name === 'registerScreenshot')).toHaveLength(1);
    same.end();
  });
});
