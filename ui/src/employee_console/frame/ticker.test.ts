// The shared second pauses while the page is hidden and ticks at once when it shows again; the
// session timer and worked today are right on the first tick after their ticks were held back.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeWorld } from '../kit/testing/fake-deps';
import { trackingConsole } from './testing/tracking-console';
import { everySecond, everySecondFrom } from '../../shared/ticker';
import { toDateKey } from '../../shared/time';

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
    const { engine } = await trackingConsole(world);
    await vi.advanceTimersByTimeAsync(3000);
    expect(engine.figures.get()).toEqual({ timerText: '00:00:03', workedTodaySeconds: 3 });
    // The page's timers held back for 50 s (a hidden page is throttled), before the next
    // worked-today refresh from the backend: the next tick counts every second that passed.
    vi.setSystemTime(Date.now() + 50_000);
    const monotonic = performance.now.bind(performance);
    vi.spyOn(performance, 'now').mockImplementation(() => monotonic() + 50_000);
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

describe('worked today after a hidden stretch', () => {
  // The backend's history of today: a closed hour, and the open session from its start on.
  const closedHour = { session: { id: 1, check_in: '2026-03-10T02:00:00Z', check_out: '2026-03-10T03:00:00Z', total_seconds: 3600 } };

  async function trackingFrom(startIso: string) {
    vi.setSystemTime(new Date(startIso));
    const world = fakeWorld();
    let refreshes: 'answer' | 'fail' = 'answer';
    const refreshedAt: number[] = [];
    world.answer('history', (date) => {
      if (date !== undefined) {
        if (refreshes === 'fail') return 'no-reply';
        refreshedAt.push(Date.now());
      }
      const sessions = [closedHour, { session: { id: 5, check_in: startIso } }];
      const day = typeof date === 'string' ? date : toDateKey(new Date());
      return { status: 200, body: sessions.filter((e) => toDateKey(new Date(e.session.check_in)) === day) };
    });
    const { engine } = await trackingConsole(world);
    return {
      engine,
      refreshedAt,
      failRefreshes: () => (refreshes = 'fail'),
      worked: () => engine.figures.get().workedTodaySeconds,
      timer: () => engine.figures.get().timerText,
    };
  }

  it.each([
    ['refreshed from the backend meanwhile', true],
    ['with every refresh failing meanwhile', false],
  ])('shows the backend’s figure plus the seconds since, %s', async (_name, refreshed) => {
    const t = await trackingFrom('2026-03-10T04:00:00Z');
    await vi.advanceTimersByTimeAsync(3000);
    expect(t.worked()).toBe(3603);
    if (!refreshed) t.failRefreshes();
    setVisibility('hidden');
    await vi.advanceTimersByTimeAsync(100_000);
    expect(t.refreshedAt.length > 1).toBe(refreshed);
    setVisibility('visible');
    // Each second of the session counted once: the closed hour and the 103 s since Start.
    expect([t.timer(), t.worked()]).toEqual(['00:01:43', 3703]);
    await vi.advanceTimersByTimeAsync(1000);
    expect(t.worked()).toBe(3704);
    t.engine.unmount();
  });

  it('counts a long stretch hidden with several refreshes once', async () => {
    const t = await trackingFrom('2026-03-10T04:00:00Z');
    await vi.advanceTimersByTimeAsync(1000);
    setVisibility('hidden');
    await vi.advanceTimersByTimeAsync(599_000);
    setVisibility('visible');
    expect([t.timer(), t.worked()]).toEqual(['00:10:00', 3600 + 600]);
    t.engine.unmount();
  });

  it.each([
    ['refreshed after midnight', true],
    ['with every refresh failing meanwhile', false],
  ])('over midnight the new day holds none of the seconds before it, %s', async (_name, refreshed) => {
    // 23:58:00 in Colombo; the window is hidden from 23:58:03 to 00:02:30.
    const t = await trackingFrom('2026-03-10T18:28:00Z');
    await vi.advanceTimersByTimeAsync(3000);
    if (!refreshed) t.failRefreshes();
    setVisibility('hidden');
    await vi.advanceTimersByTimeAsync(267_000);
    setVisibility('visible');
    expect(t.timer()).toBe('00:04:30');
    // The session began yesterday, so the backend counts none of it today; what the timer adds
    // is the time since the last refresh of today, or else since midnight.
    const lastRefresh = t.refreshedAt.at(-1) ?? 0;
    const midnight = Date.parse('2026-03-10T18:30:00Z');
    const since = refreshed ? Math.floor((Date.now() - lastRefresh) / 1000) : 150;
    if (refreshed) expect([lastRefresh > midnight, since]).toEqual([true, 30]);
    expect(t.worked()).toBe(since);
    await vi.advanceTimersByTimeAsync(1000);
    expect(t.worked()).toBe(since + 1);
    t.engine.unmount();
  });
});
