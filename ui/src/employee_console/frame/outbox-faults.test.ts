// The tracked record through faults, with the program's own outbox, engines and kept files: what
// an earlier run kept, a kill, a shot of another user, a clock change, a full disk, the bound.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ActivitySegment } from '../kit/console-api';
import { disposeOutboxes, fakeWorld, keptFiles } from '../kit/testing/fake-deps';
import { userKey } from '../../shared/outbox/kept-store';
import { outboxBound } from '../../shared/outbox/outbox';
import { shotEvent } from '../screenshots/testing/feed-fixtures';
import { openedConsole, trackingConsole } from './testing/tracking-console';

beforeEach(() => {
  vi.useFakeTimers({ now: new Date('2026-03-10T04:00:00Z') });
  keptFiles.failure = null;
});

afterEach(() => {
  disposeOutboxes();
  vi.useRealTimers();
});

const sessionTwelve = { session: { id: 12, check_in: '2026-03-10T03:00:00Z' }, activities: [], screenshots: [] };
const sent = (world: ReturnType<typeof fakeWorld>) =>
  world.apiCalls.filter((c) => c.name === 'sendActivityBatch').flatMap((c) => c.args[0] as ActivitySegment[]);

describe('what an earlier run kept', () => {
  it('passes over what is not a record, with a log line, and Start Tracking still works', async () => {
    const owner = 'kept@veraro.test';
    const segment = (seconds: unknown) => ({ kind: 'segment', session_id: 12, app_name: 'Code', window_title: 'a', duration_seconds: seconds, open: true, tried: null });
    keptFiles.files.set(userKey(owner), [
      { id: 'a', record: null },
      { id: 'b', record: 7 },
      { id: 'c', record: segment(999_999_999) },
      { id: 'd', record: { ...segment(40), is_idle: true } },
      { id: 'e', record: segment(40) },
      { id: 'f', record: { kind: 'shot', session_id: 12, image_path: null, tried: null } },
    ]);
    const world = fakeWorld(owner);
    world.answer('history', { status: 200, body: [sessionTwelve] });
    const { engine, sampler } = await trackingConsole(world);
    expect(engine.view.get().tracking).toBe(true);
    expect(sent(world)).toEqual([{ session_id: 12, app_name: 'Code', window_title: 'a', duration_seconds: 40, is_idle: false }]);
    expect(world.warnings.filter((w) => String(w[0]).includes('not readable'))).toHaveLength(5);
    expect(keptFiles.files.get(userKey(owner))).toEqual([]);
    engine.unmount();
    sampler.unmount();
  });

  it('ends an idle period a kill left open before the stale session is closed', async () => {
    const owner = 'idle@veraro.test';
    keptFiles.files.set(userKey(owner), [
      { id: 'i', record: { kind: 'idle', session_id: 12, idle_seconds: 300, idle_id: 44, ended: false, tried: null } },
    ]);
    const world = fakeWorld(owner);
    world.answer('history', { status: 200, body: [sessionTwelve] });
    const { engine } = await openedConsole(world, { has_active_session: true, session_id: 12 });
    const order = world.apiCalls.filter((c) => c.name === 'endIdle' || c.name === 'stopSession').map((c) => [c.name, ...c.args]);
    expect(order).toEqual([['endIdle', 44], ['stopSession', 12]]);
    engine.unmount();
  });

  it('a registration whose attempt got no answer seconds before a restart is read back a minute after that attempt, then sent once', async () => {
    const owner = 'restart@veraro.test';
    keptFiles.files.set(userKey(owner), [
      { id: 's', record: { kind: 'shot', session_id: 12, image_path: 'https://media.test/r.jpg', tried: { atWall: Date.now() - 20_000 } } },
    ]);
    const world = fakeWorld(owner);
    world.answer('history', { status: 200, body: [sessionTwelve] });
    const { engine } = await openedConsole(world);
    const registrations = () => world.apiCalls.filter((c) => c.name === 'registerScreenshot');
    await vi.advanceTimersByTimeAsync(39_000);
    expect(registrations()).toEqual([]);
    await vi.advanceTimersByTimeAsync(2_000);
    expect(registrations()).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(600_000);
    expect(registrations()).toHaveLength(1);
    engine.unmount();
  });
});

describe('while tracking', () => {
  it("registers a shot of another user's session under that user, never under the one signed in", async () => {
    const world = fakeWorld('second@veraro.test');
    world.answer('history', { status: 200, body: [] });
    const { engine, feed, sampler } = await trackingConsole(world);
    feed.mount();
    world.emit('screenshot-captured', shotEvent('https://media.test/theirs.jpg', { owner: '3|first@veraro.test' }));
    world.emit('screenshot-captured', shotEvent('https://media.test/mine.jpg', { owner: `5|${userKey(world.owner)}` }));
    await vi.advanceTimersByTimeAsync(0);
    const registered = world.apiCalls.filter((c) => c.name === 'registerScreenshot').map((c) => c.args[0]);
    expect(registered).toEqual([{ session_id: 5, image_path: 'https://media.test/mine.jpg', thumbnail_path: null }]);
    expect(feed.view.get().count).toBe(1);
    engine.unmount();
    feed.unmount();
    sampler.unmount();
  });

  it('a clock moved 3 hours ahead and back adds nothing to the activity or the timer', async () => {
    const world = fakeWorld();
    world.answer('history', { status: 200, body: [] });
    const { engine, sampler } = await trackingConsole(world);
    sampler.mount();
    await vi.advanceTimersByTimeAsync(60_000);
    vi.setSystemTime(Date.now() + 3 * 3600_000);
    await vi.advanceTimersByTimeAsync(60_000);
    vi.setSystemTime(Date.now() - 3 * 3600_000);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(engine.figures.get().timerText).toBe('00:03:00');
    await engine.toggleTracking();
    const total = sent(world).reduce((sum, s) => sum + s.duration_seconds, 0);
    expect(total).toBe(180);
    sampler.unmount();
    engine.unmount();
  });

  it('a full disk keeps the records in memory, says so in one line, and they still go out', async () => {
    const world = fakeWorld();
    world.answer('history', { status: 200, body: [] });
    keptFiles.failure = 'No space left on device (os error 28)';
    const { engine, sampler } = await trackingConsole(world);
    sampler.mount();
    await vi.advanceTimersByTimeAsync(20_000);
    expect(world.outbox.view.get().notice).toContain('No space left on device');
    await engine.toggleTracking();
    expect(sent(world).map((s) => s.duration_seconds)).toEqual([20]);
    keptFiles.failure = null;
    world.outbox.addShot(5, 'https://media.test/after.jpg');
    await vi.advanceTimersByTimeAsync(0);
    expect(world.outbox.view.get().notice).toBe('');
    sampler.unmount();
    engine.unmount();
  });

  it(`keeps at most ${outboxBound} records and says so past it; a stop is always taken`, async () => {
    const world = fakeWorld();
    world.answer('registerScreenshot', 'no-reply');
    for (let i = 0; i < outboxBound + 5; i += 1) world.outbox.addShot(5, `https://media.test/${i}.jpg`);
    await world.outbox.stopSession(5);
    expect(world.outbox.waiting('shot')).toHaveLength(outboxBound);
    expect(world.outbox.waiting('stop')).toHaveLength(1);
    expect(world.outbox.view.get().notice).toContain(`${outboxBound} are waiting`);
  });
});
