// The console's sampler, screenshot feed and tracking engine over a fake world, with screenshots
// off: `openedConsole` has the engine mounted with its first loads done and not tracking;
// `trackingConsole` has it tracking (session 5). The sampler is left for the test to mount.
import { vi } from 'vitest';
import { ActivitySampler } from '../../activity/activity-sampler';
import type { FakeWorld } from '../../kit/testing/fake-deps';
import { ScreenshotFeed } from '../../screenshots/screenshot-feed';
import { TrackingEngine } from '../../tracking/tracking-engine';

// `openSession`: the backend's answer on the session left open (none by default).
export async function openedConsole(world: FakeWorld, openSession: unknown = { has_active_session: false }) {
  world.answer('currentSession', { status: 200, body: openSession });
  const sampler = new ActivitySampler(world.deps, world.session, world.outbox);
  const feed = new ScreenshotFeed(world.deps, world.session, () => sampler.lastAppName, world.outbox);
  const engine = new TrackingEngine(
    world.deps,
    world.session,
    sampler,
    feed,
    { profile: () => null, screenshotsEnabled: () => false, onLogout: () => {} },
    world.outbox,
  );
  engine.mount();
  await vi.advanceTimersByTimeAsync(0);
  return { sampler, feed, engine };
}

export async function trackingConsole(world: FakeWorld, idleSeconds: () => number = () => 0) {
  world.answer('startSession', { status: 200, body: { session_id: 5 } });
  world.host('get_active_window_info', () => ['Code', 'main.cpp']);
  world.host('get_idle_time', idleSeconds);
  const opened = await openedConsole(world);
  await opened.engine.toggleTracking();
  return opened;
}
