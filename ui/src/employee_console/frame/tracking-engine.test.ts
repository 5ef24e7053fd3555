import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ActivitySampler } from '../activity/activity-sampler';
import type { UserProfile } from '../kit/profile';
import { ScreenshotFeed } from '../screenshots/screenshot-feed';
import { type FakeWorld, fakeWorld } from '../kit/testing/fake-deps';
import { TrackingEngine, logoutReplyWaitMs } from '../tracking/tracking-engine';

let world: FakeWorld;
let sampler: ActivitySampler;
let engine: TrackingEngine;
let profile: UserProfile | null;
let screenshotsEnabled: boolean;
let loggedOut: number[];

function build() {
  sampler = new ActivitySampler(world.deps, world.session, world.outbox);
  const feed = new ScreenshotFeed(world.deps, world.session, () => sampler.lastAppName, world.outbox);
  engine = new TrackingEngine(
    world.deps,
    world.session,
    sampler,
    feed,
    {
      profile: () => profile,
      screenshotsEnabled: () => screenshotsEnabled,
      onLogout: () => loggedOut.push(Date.now()),
    },
    world.outbox,
  );
}

beforeEach(() => {
  vi.useFakeTimers({ now: new Date('2026-03-10T04:00:00Z') });
  localStorage.clear();
  world = fakeWorld();
  profile = { full_name: '  Nimal Perera ', email: 'nimal@veraro.test' };
  screenshotsEnabled = true;
  loggedOut = [];
  world.answer('history', { status: 200, body: [] });
  world.answer('currentSession', { status: 200, body: { has_active_session: false } });
  world.answer('startSession', { status: 200, body: { session_id: 77 } });
  world.host('get_active_window_info', () => ['Code', 'main.cpp']);
  world.host('get_idle_time', () => 0);
  build();
});

afterEach(() => {
  engine.unmount();
  sampler.unmount();
  vi.useRealTimers();
});

async function mounted() {
  engine.mount();
  sampler.mount();
  await vi.advanceTimersByTimeAsync(0);
  world.events.length = 0;
  world.apiCalls.length = 0;
}

describe('stale-session check', () => {
  it('closes a session left open on the backend, and the console starts not tracking', async () => {
    world.answer('currentSession', { status: 200, body: { has_active_session: true, session_id: 12 } });
    engine.mount();
    await vi.advanceTimersByTimeAsync(0);
    const stops = world.apiCalls.filter((c) => c.name === 'stopSession').map((c) => c.args);
    expect(stops).toEqual([[12]]);
    expect(world.events.filter((e) => e.startsWith('host:'))).toEqual(['host:stop_tracking']);
    expect(engine.view.get()).toMatchObject({ tracking: false, ready: true });
  });

  it('sends the activity an earlier version left in the web view storage before it closes that session, once', async () => {
    localStorage.setItem(
      `veraroZuzovaPending:activity:${world.owner}`,
      JSON.stringify([
        {
          segments: [{ session_id: 12, app_name: 'Code', window_title: 'a.cpp', duration_seconds: 40, is_idle: false }],
          open: { session_id: 12, app_name: 'Mail', window_title: 'Inbox', started_at_ms: 0, last_sample_ms: 65_000 },
        },
      ]),
    );
    // The program starts again on that storage.
    world = fakeWorld(world.owner);
    build();
    world.answer('history', { status: 200, body: [{ session: { id: 12, check_in: '2026-03-10T03:00:00Z' }, activities: [] }] });
    world.answer('currentSession', { status: 200, body: { has_active_session: true, session_id: 12 } });
    engine.mount();
    sampler.mount();
    await vi.advanceTimersByTimeAsync(0);
    expect(localStorage.getItem(`veraroZuzovaPending:activity:${world.owner}`)).toBeNull();
    const order = world.apiCalls.map((c) => c.name).filter((n) => n === 'sendActivityBatch' || n === 'stopSession');
    expect(order).toEqual(['sendActivityBatch', 'stopSession']);
    const sent = world.apiCalls.find((c) => c.name === 'sendActivityBatch')?.args[0];
    expect(sent).toEqual([
      { session_id: 12, app_name: 'Code', window_title: 'a.cpp', duration_seconds: 40, is_idle: false },
      { session_id: 12, app_name: 'Mail', window_title: 'Inbox', duration_seconds: 65, is_idle: false },
    ]);
  });

  it('keeps Start from running until the check has finished, so it never closes a new session', async () => {
    let answerCheck: (r: Response) => void = () => {};
    world.deps.api.currentSession = () => new Promise((resolve) => (answerCheck = resolve));
    engine.mount();
    await vi.advanceTimersByTimeAsync(0);
    await engine.toggleTracking();
    expect(world.apiCalls.filter((c) => c.name === 'startSession')).toHaveLength(0);
    answerCheck(new Response(JSON.stringify({ has_active_session: false })));
    await vi.advanceTimersByTimeAsync(0);
    await engine.toggleTracking();
    await vi.advanceTimersByTimeAsync(0);
    expect(engine.view.get().tracking).toBe(true);
    expect(world.apiCalls.filter((c) => c.name === 'stopSession')).toHaveLength(0);
  });

  it.each([
    ['a failed check', 'no-reply' as const],
    ['a reply that is not JSON', { status: 502, body: '<html>' }],
  ])('%s still ends in the not-tracking, ready state', async (_name, answer) => {
    world.answer('currentSession', answer);
    engine.mount();
    await vi.advanceTimersByTimeAsync(0);
    expect(engine.view.get()).toMatchObject({ tracking: false, ready: true });
  });
});

describe('start and stop', () => {
  it('two quick clicks on Start send one start', async () => {
    await mounted();
    const first = engine.toggleTracking();
    const second = engine.toggleTracking();
    await Promise.all([first, second]);
    expect(world.apiCalls.filter((c) => c.name === 'startSession')).toHaveLength(1);
    expect(engine.view.get().tracking).toBe(true);
  });

  it('starts the backend session, then the host flags, with the profile name as user folder', async () => {
    await mounted();
    const invoked: unknown[] = [];
    world.host('start_screenshot_loop', (args) => invoked.push(args));
    await engine.toggleTracking();
    expect(world.events.slice(0, 4)).toEqual([
      'play:startTrack',
      'api:startSession',
      'host:start_tracking',
      'host:start_screenshot_loop',
    ]);
    expect(invoked).toEqual([{ userName: 'Nimal Perera', shotOwner: `77|${world.owner}` }]);
    expect(world.apiCalls[0].args).toEqual([localStorage.getItem('installation_id')]);
    expect(world.session.sessionId).toBe(77);
  });

  it.each([0, 1, 600, 999])('the session timer first ticks 1000 ms after Start, %i ms into the wall-clock second', async (offsetMs) => {
    await mounted();
    vi.setSystemTime(new Date(Date.parse('2026-03-10T04:00:10Z') + offsetMs));
    await engine.toggleTracking();
    const started = engine.figures.get().workedTodaySeconds;
    await vi.advanceTimersByTimeAsync(999);
    expect(engine.figures.get()).toEqual({ timerText: '00:00:00', workedTodaySeconds: started });
    await vi.advanceTimersByTimeAsync(1);
    expect(engine.figures.get()).toEqual({ timerText: '00:00:01', workedTodaySeconds: started + 1 });
    await vi.advanceTimersByTimeAsync(2000);
    expect(engine.figures.get()).toEqual({ timerText: '00:00:03', workedTodaySeconds: started + 3 });
  });

  it.each([
    ['a 500', { status: 500 }],
    ['no session id', { status: 200, body: { ok: true } }],
    ['no reply', 'no-reply' as const],
  ])('a start with %s stays not tracking and calls no host command', async (_name, answer) => {
    world.answer('startSession', answer);
    await mounted();
    await engine.toggleTracking();
    expect(engine.view.get()).toMatchObject({ tracking: false, busy: false });
    expect(engine.figures.get().timerText).toBe('00:00:00');
    expect(world.events.filter((e) => e.startsWith('host:'))).toEqual([]);
  });

  it('with screenshots disabled calls stop_screenshot_loop instead of starting it', async () => {
    screenshotsEnabled = false;
    await mounted();
    await engine.toggleTracking();
    expect(world.events.filter((e) => e.startsWith('host:') && e.includes('screenshot'))).toEqual([
      'host:stop_screenshot_loop',
    ]);
  });

  it('a rejected screenshot loop is shown in an alert and tracking goes on', async () => {
    world.host('start_screenshot_loop', () => {
      throw 'CLOUDINARY_API_SECRET is not set';
    });
    await mounted();
    await engine.toggleTracking();
    expect(world.alerts).toEqual(['CLOUDINARY_API_SECRET is not set']);
    expect(engine.view.get().tracking).toBe(true);
  });

  it('the stop flushes activity before closing the session and the host flags', async () => {
    await mounted();
    await engine.toggleTracking();
    await vi.advanceTimersByTimeAsync(12000);
    world.events.length = 0;
    await engine.toggleTracking();
    expect(world.events).toEqual([
      'play:stopTrack',
      'api:sendActivityBatch',
      'api:stopSession',
      'host:stop_tracking',
      'host:stop_screenshot_loop',
    ]);
    expect(engine.view.get().tracking).toBe(false);
    expect(engine.figures.get().timerText).toBe('00:00:00');
    expect(world.session.sessionId).toBeNull();
  });

  it('a wrong time zone stops the session and both host flags without a sound', async () => {
    await mounted();
    await engine.toggleTracking();
    world.events.length = 0;
    engine.setTimezoneValid(false);
    await vi.advanceTimersByTimeAsync(0);
    expect(world.events.filter((e) => e !== 'api:sendActivityBatch')).toEqual([
      'api:stopSession',
      'host:stop_tracking',
      'host:stop_screenshot_loop',
    ]);
    expect(engine.view.get().tracking).toBe(false);
  });

  // The time after a console has ended is not tracked: its session is closed then, not at the
  // next console's start.
  it('unmounting while tracking closes the session and stops the host flags', async () => {
    await mounted();
    await engine.toggleTracking();
    world.events.length = 0;
    engine.unmount();
    await vi.advanceTimersByTimeAsync(0);
    expect(world.events.filter((e) => e !== 'api:sendActivityBatch')).toEqual([
      'host:stop_tracking',
      'host:stop_screenshot_loop',
      'api:stopSession',
    ]);
  });
});

describe('logout', () => {
  it('while tracking: flush, stop, host flags, logout, and onLogout 300 ms after', async () => {
    let logoutSettled = 0;
    world.answer('logout', () => {
      logoutSettled = Date.now();
      return { status: 204 };
    });
    await mounted();
    await engine.toggleTracking();
    await vi.advanceTimersByTimeAsync(7000);
    world.events.length = 0;
    const done = engine.logoutFromConsole();
    await vi.advanceTimersByTimeAsync(299);
    expect(loggedOut).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    await done;
    expect(world.events).toEqual([
      'api:sendActivityBatch',
      'api:stopSession',
      'host:stop_tracking',
      'host:stop_screenshot_loop',
      'play:logout',
      'api:logout',
    ]);
    expect(world.errors).toEqual([]);
    expect(loggedOut).toEqual([logoutSettled + 300]);
  });

  it('not tracking: only the logout request, and a failed one still signs out', async () => {
    world.answer('logout', 'no-reply');
    await mounted();
    const done = engine.logoutFromConsole();
    await vi.advanceTimersByTimeAsync(300);
    await done;
    expect(world.events).toEqual(['play:logout', 'api:logout']);
    expect(loggedOut).toHaveLength(1);
  });

  // A backend that answers nothing holds the start-up check; the logout's own request is held
  // the same, and the console signs out all the same, the request sent first.
  it.each([
    ['before the check has its answer', 'currentSession'],
    ['while the check closes the session left open', 'stopSession'],
  ] as const)('signs out at any moment of the start-up check: %s', async (_, heldCall) => {
    world.answer('currentSession', { status: 200, body: { has_active_session: true, session_id: 12 } });
    const never = () => new Promise<Response>(() => {});
    world.deps.api[heldCall] = never;
    world.deps.api.logout = () => {
      world.events.push('api:logout');
      return never();
    };
    engine.mount();
    await vi.advanceTimersByTimeAsync(0);
    expect(engine.view.get().ready).toBe(false);
    world.events.length = 0;
    const done = engine.logoutFromConsole();
    await vi.advanceTimersByTimeAsync(logoutReplyWaitMs + 299);
    expect(loggedOut).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(loggedOut).toHaveLength(1);
    await done;
    expect(world.events).toEqual(['play:logout', 'api:logout']);
    expect(engine.view.get().busy).toBe(false);
  });
});

describe('worked today', () => {
  it('sums today’s sessions, and starts from the new day’s figure after midnight', async () => {
    const sessions = [
      { session: { id: 1, check_in: '2026-03-10T02:00:00Z', check_out: '2026-03-10T03:00:00Z', total_seconds: 3600 } },
      { session: { id: 2, check_in: '2026-03-10T03:30:00Z', check_out: '2026-03-10T03:40:00Z', total_seconds: null } },
      { session: { id: 3, check_in: '2026-03-10T03:50:00Z' } },
      { session: { id: 4, check_in: '2026-03-10T06:00:00Z' } },
      { session: { id: 5, check_in: '2026-03-09T18:00:00Z', check_out: '2026-03-09T18:20:00Z', total_seconds: 1200 } },
    ];
    world.answer('history', { status: 200, body: sessions });
    engine.mount();
    await vi.advanceTimersByTimeAsync(0);
    // 3600 + 0 (total null) + 600 (open since 03:50) + 0 (begins in the future); the 18:00 UTC
    // session fell on the previous day in Colombo.
    expect(engine.figures.get().workedTodaySeconds).toBe(4200);
    world.answer('history', { status: 200, body: [] });
    vi.setSystemTime(new Date('2026-03-10T18:30:30Z'));
    await vi.advanceTimersByTimeAsync(60000);
    expect(engine.figures.get().workedTodaySeconds).toBe(0);
  });
});
