// Screenshot registrations the backend never confirmed outlive the console: the next console of
// the same user (a sign-in again, a restart after a crash) sends them in its start-up sequence,
// under their own sessions and before the stale-session check closes the session they belong to.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ActivitySampler } from '../activity/activity-sampler';
import { fakeWorld } from '../kit/testing/fake-deps';
import { ScreenshotFeed } from '../screenshots/screenshot-feed';
import { historyHolding, mountedFeed, shotEvent } from '../screenshots/testing/feed-fixtures';
import { TrackingEngine } from '../tracking/tracking-engine';

afterEach(() => {
  vi.useRealTimers();
});

const shot = shotEvent;
const holding = historyHolding;

describe('at the next console', () => {
  // A later console of the same user, as after a restart: its engine's start-up sequence.
  const nextConsole = (owner = '') => {
    const nextWorld = fakeWorld();
    nextWorld.answer('currentSession', { status: 200, body: { has_active_session: true, session_id: 5 } });
    const sampler = new ActivitySampler(nextWorld.deps, nextWorld.session);
    const nextFeed = new ScreenshotFeed(nextWorld.deps, nextWorld.session, () => '', owner);
    const engine = new TrackingEngine(nextWorld.deps, nextWorld.session, sampler, nextFeed, {
      profile: () => null,
      screenshotsEnabled: () => true,
      onLogout: () => {},
    });
    return { nextWorld, nextFeed, engine, sampler };
  };

  it('sends what the last one left, with its own session ids, before the stale session is closed', async () => {
    const { world, feed } = mountedFeed();
    world.answer('registerScreenshot', { status: 500 });
    world.emit('screenshot-captured', shot('https://media.test/k1.jpg'));
    world.session.sessionId = 6;
    world.emit('screenshot-captured', shot('https://media.test/k2.jpg'));
    world.emit('screenshot-captured', shot('https://media.test/k3.jpg'));
    await vi.advanceTimersByTimeAsync(0);
    feed.unmount();

    const { nextWorld, nextFeed, engine, sampler } = nextConsole();
    // k2 reached the backend although its reply said otherwise.
    nextWorld.answer('history', holding([[6, 'https://media.test/k2.jpg']]));
    nextWorld.answer('registerScreenshot', { status: 201 });
    nextFeed.mount();
    engine.mount();
    await vi.advanceTimersByTimeAsync(0);
    const order = nextWorld.apiCalls
      .filter((c) => c.name === 'registerScreenshot' || c.name === 'stopSession')
      .map((c) => (c.name === 'stopSession' ? 'stop' : (c.args[0] as { session_id: number; image_path: string })));
    expect(order).toEqual([
      { session_id: 5, image_path: 'https://media.test/k1.jpg', thumbnail_path: null },
      { session_id: 6, image_path: 'https://media.test/k3.jpg', thumbnail_path: null },
      'stop',
    ]);
    expect(nextFeed.pendingRegistrations()).toEqual([]);
    engine.unmount();
    nextFeed.unmount();
    sampler.unmount();
  });

  it("keeps one user's registrations from another user's console", async () => {
    const { world, feed } = mountedFeed('first@veraro.test');
    world.answer('registerScreenshot', { status: 500 });
    world.emit('screenshot-captured', shot('https://media.test/m.jpg'));
    await vi.advanceTimersByTimeAsync(0);
    feed.unmount();

    const other = nextConsole('second@veraro.test');
    other.nextWorld.answer('history', { status: 200, body: [] });
    other.nextFeed.mount();
    other.engine.mount();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(other.nextWorld.apiCalls.filter((c) => c.name === 'registerScreenshot')).toEqual([]);
    other.engine.unmount();
    other.nextFeed.unmount();

    const same = nextConsole('first@veraro.test');
    same.nextWorld.answer('history', { status: 200, body: [] });
    same.nextFeed.mount();
    same.engine.mount();
    await vi.advanceTimersByTimeAsync(0);
    expect(same.nextWorld.apiCalls.filter((c) => c.name === 'registerScreenshot')).toHaveLength(1);
    same.engine.unmount();
    same.nextFeed.unmount();
  });
});
