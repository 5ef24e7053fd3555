// The shared second pauses while the page is hidden and ticks at once when it shows again; the
// session timer and worked today are right on the first tick after their ticks were held back.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ActivitySampler } from '../activity/activity-sampler';
import { ScreenshotFeed } from '../screenshots/screenshot-feed';
import { fakeWorld } from '../kit/testing/fake-deps';
import { TrackingEngine } from '../tracking/tracking-engine';
import { everySecond, everySecondFrom } from '../../shared/ticker';

let visibility: DocumentVisibilityState = 'visible';
function setVisibility(state: DocumentVisibilityState) {
  visibility = state;
  document.dispatchEvent(new Event('visibilitychange'));
}

beforeEach(() => {
  vi.useFakeTimers({ now: new Date('2026-03-10T04:00:00.250Z') });
  visibility = 'visible';
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => visibility });
});
afterEach(() => {
  vi.useRealTimers();
});

describe('everySecond', () => {
  it('ticks on the second boundaries while visible, not at all while hidden, and at once when shown', () => {
    const ticks: number[] = [];
    const stop = everySecond(() => ticks.push(Date.now() % 60_000));
    vi.advanceTimersByTime(2000);
    expect(ticks).toEqual([1000, 2000]);
    setVisibility('hidden');
    vi.advanceTimersByTime(30_000);
    expect(ticks).toHaveLength(2);
    vi.advanceTimersByTime(400);
    setVisibility('visible');
    expect(ticks).toEqual([1000, 2000, 32650]);
    vi.advanceTimersByTime(1000);
    expect(ticks).toEqual([1000, 2000, 32650, 33000]);
    stop();
    vi.advanceTimersByTime(5000);
    expect(ticks).toHaveLength(4);
  });

  it('starts paused when the first listener comes while the page is hidden', () => {
    setVisibility('hidden');
    const ticks: number[] = [];
    const stop = everySecond(() => ticks.push(Date.now()));
    vi.advanceTimersByTime(5000);
    expect(ticks).toEqual([]);
    setVisibility('visible');
    expect(ticks).toHaveLength(1);
    stop();
    setVisibility('hidden');
    setVisibility('visible');
    expect(ticks).toHaveLength(1);
  });
});

describe('everySecondFrom', () => {
  it('ticks whole seconds after its origin, not at all while hidden, and keeps its phase when shown', () => {
    const origin = Date.now() + 600;
    vi.advanceTimersByTime(600);
    const ticks: number[] = [];
    const stop = everySecondFrom(origin, () => ticks.push(Date.now() - origin));
    vi.advanceTimersByTime(2000);
    expect(ticks).toEqual([1000, 2000]);
    setVisibility('hidden');
    vi.advanceTimersByTime(10_300);
    expect(ticks).toHaveLength(2);
    setVisibility('visible');
    vi.advanceTimersByTime(1000);
    expect(ticks).toEqual([1000, 2000, 12300, 13000]);
    stop();
    setVisibility('hidden');
    setVisibility('visible');
    vi.advanceTimersByTime(5000);
    expect(ticks).toHaveLength(4);
  });
});

describe('one tick for the page', () => {
  it('moves the clocks to the session timer\'s phase, so both change in the same timer task', () => {
    const clock: number[] = [];
    const timer: number[] = [];
    const stopClock = everySecond(() => clock.push(Date.now() % 60_000));
    vi.advanceTimersByTime(1000);
    expect(clock).toEqual([1000]);
    vi.advanceTimersByTime(600);
    const origin = Date.now();
    const stopTimer = everySecondFrom(origin, () => timer.push(Date.now() % 60_000));
    vi.advanceTimersByTime(3000);
    expect(timer).toEqual([2850, 3850, 4850]);
    expect(clock).toEqual([1000, 2850, 3850, 4850]);
    // The session timer stopped: the clock keeps its phase.
    stopTimer();
    vi.advanceTimersByTime(1000);
    expect(clock.at(-1)).toBe(5850);
    // No listener left: the next one starts on the wall clock's seconds again.
    stopClock();
    const again: number[] = [];
    const stop = everySecond(() => again.push(Date.now() % 60_000));
    vi.advanceTimersByTime(1000);
    expect(again).toEqual([6000]);
    stop();
  });
});

describe('the session timer after its ticks were held back', () => {
  it('shows the session time and counts every second that passed on the next tick', async () => {
    const world = fakeWorld();
    world.answer('history', { status: 200, body: [] });
    world.answer('currentSession', { status: 200, body: { has_active_session: false } });
    world.answer('startSession', { status: 200, body: { session_id: 5 } });
    world.host('get_active_window_info', () => ['Code', 'main.cpp']);
    world.host('get_idle_time', () => 0);
    const sampler = new ActivitySampler(world.deps, world.session);
    const feed = new ScreenshotFeed(world.deps, world.session, () => sampler.lastAppName);
    const engine = new TrackingEngine(world.deps, world.session, sampler, feed, {
      profile: () => null,
      screenshotsEnabled: () => false,
      onLogout: () => {},
    });
    engine.mount();
    await vi.advanceTimersByTimeAsync(0);
    await engine.toggleTracking();
    await vi.advanceTimersByTimeAsync(3000);
    expect(engine.figures.get()).toEqual({ timerText: '00:00:03', workedTodaySeconds: 3 });
    // The page's timers held back for 50 s (a hidden page is throttled), before the next
    // worked-today refresh from the backend: the next tick counts every second that passed.
    vi.setSystemTime(Date.now() + 50_000);
    await vi.advanceTimersByTimeAsync(1000);
    expect(engine.figures.get()).toEqual({ timerText: '00:00:54', workedTodaySeconds: 54 });
    // Hidden, the timer does not tick; shown again, it is right at once.
    setVisibility('hidden');
    await vi.advanceTimersByTimeAsync(20_000);
    expect(engine.figures.get()).toEqual({ timerText: '00:00:54', workedTodaySeconds: 54 });
    setVisibility('visible');
    expect(engine.figures.get()).toEqual({ timerText: '00:01:14', workedTodaySeconds: 74 });
    await vi.advanceTimersByTimeAsync(1000);
    expect(engine.figures.get()).toEqual({ timerText: '00:01:15', workedTodaySeconds: 75 });
    engine.unmount();
  });
});
