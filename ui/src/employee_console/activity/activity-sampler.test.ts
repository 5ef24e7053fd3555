import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ActivitySegment } from '../kit/console-api';
import { type Answer, type FakeWorld, disposeOutboxes, fakeWorld } from '../kit/testing/fake-deps';
import { ActivitySampler } from './activity-sampler';

let world: FakeWorld;
let sampler: ActivitySampler;
let current: string;
let answerDelayMs: number;
let idle: number;

beforeEach(async () => {
  vi.useFakeTimers({ now: new Date('2026-03-10T04:00:00Z') });
  world = fakeWorld();
  world.session.sessionId = 41;
  current = 'A';
  answerDelayMs = 0;
  idle = 0;
  world.host('get_active_window_info', () => {
    const answer = [current, 'title'];
    if (answerDelayMs === 0) return answer;
    return new Promise((resolve) => setTimeout(() => resolve(answer), answerDelayMs));
  });
  world.host('get_idle_time', () => idle);
  sampler = new ActivitySampler(world.deps, world.session, world.outbox);
  sampler.mount();
  world.outbox.sessionOpened(41);
  await world.outbox.begin(null);
});

afterEach(() => {
  sampler.unmount();
  disposeOutboxes();
  vi.useRealTimers();
});

// The foreground application of the next window sample (5 s later).
async function show(app: string) {
  current = app;
  await vi.advanceTimersByTimeAsync(5000);
}

const batches = () =>
  world.apiCalls
    .filter((c) => c.name === 'sendActivityBatch')
    .map((c) => (c.args[0] as ActivitySegment[]).map((s) => s.app_name));
const singles = () =>
  world.apiCalls.filter((c) => c.name === 'sendActivity').map((c) => (c.args[0] as ActivitySegment).app_name);

describe('activity flush', () => {
  it.each<{ name: string; first: Answer; batches: string[][]; singles: string[]; kept: string[] }>([
    { name: 'delivered', first: { status: 201 }, batches: [['A', 'B'], ['C']], singles: [], kept: [] },
    { name: '404: one by one', first: { status: 404 }, batches: [['A', 'B'], ['C']], singles: ['A', 'B'], kept: [] },
    // Refused for now: the newer segment does not wait for them; they go after their back-off.
    { name: '500: again after 10 s', first: { status: 500 }, batches: [['A', 'B'], ['C'], ['A', 'B']], singles: [], kept: [] },
    // No answer: the backend is left alone for a while, and the batch read back after a minute.
    { name: 'no reply: read back, then again', first: 'no-reply', batches: [['A', 'B'], ['C'], ['A', 'B']], singles: [], kept: [] },
    { name: '401: kept until a token works', first: { status: 401 }, batches: [['A', 'B'], ['C'], ['A', 'B']], singles: [], kept: [] },
    { name: '429: again', first: { status: 429 }, batches: [['A', 'B'], ['C'], ['A', 'B']], singles: [], kept: [] },
    { name: '422: each segment once alone', first: { status: 422 }, batches: [['A', 'B'], ['A'], ['B'], ['C']], singles: [], kept: [] },
    { name: '413: each segment once alone', first: { status: 413 }, batches: [['A', 'B'], ['A'], ['B'], ['C']], singles: [], kept: [] },
  ])('$name', async (c) => {
    let calls = 0;
    world.answer('sendActivityBatch', () => (calls++ === 0 ? c.first : { status: 200 }));
    world.answer('history', { status: 200, body: [] });
    sampler.setTracking(true);
    await show('B');
    await show('C');
    await sampler.flushActivityBuffer();
    // A newer segment closes after the first batch's fate is settled.
    await show('D');
    await sampler.flushActivityBuffer();
    await vi.advanceTimersByTimeAsync(61_000);
    expect(batches()).toEqual(c.batches);
    expect(singles()).toEqual(c.singles);
    expect(sampler.pendingSegments().map((s) => s.app_name)).toEqual(c.kept);
    expect(world.warnings).toEqual([]);
  });

  it('a refused batch loses only the segments refused alone, and keeps those that may go later', async () => {
    world.answer('sendActivityBatch', (segments) => {
      const apps = (segments as ActivitySegment[]).map((s) => s.app_name);
      if (apps.length > 1) return { status: 413 };
      return apps[0] === 'A' ? { status: 422 } : apps[0] === 'B' ? { status: 503 } : { status: 200 };
    });
    sampler.setTracking(true);
    await show('B');
    await show('C');
    await show('D');
    await sampler.flushActivityBuffer();
    expect(batches()).toEqual([['A', 'B', 'C'], ['A'], ['B'], ['C']]);
    expect(sampler.pendingSegments().map((s) => s.app_name)).toEqual(['B']);
    expect(world.warnings).toHaveLength(1);
    expect(String(world.warnings[0])).toContain('A (5 s)');
    // A single segment refused for good is not sent again.
    world.answer('sendActivityBatch', { status: 422 });
    await vi.advanceTimersByTimeAsync(10_000);
    expect(batches().slice(4)).toEqual([['B']]);
    expect(sampler.pendingSegments()).toEqual([]);
    expect(world.warnings).toHaveLength(2);
  });

  it('a 404 batch goes one by one; a single without an answer is read back before it goes again', async () => {
    world.answer('sendActivityBatch', { status: 404 });
    let first = true;
    world.answer('sendActivity', (segment) => {
      if ((segment as ActivitySegment).app_name !== 'A' || !first) return { status: 201 };
      first = false;
      return 'no-reply';
    });
    world.answer('history', { status: 200, body: [] });
    sampler.setTracking(true);
    await show('B');
    await show('C');
    await sampler.flushActivityBuffer();
    expect(singles()).toEqual(['A']);
    await vi.advanceTimersByTimeAsync(61_000);
    expect(singles()).toEqual(['A', 'B', 'A']);
    expect(world.apiCalls.filter((c) => c.name === 'history')).toHaveLength(1);
    expect(sampler.pendingSegments()).toEqual([]);
  });

  it('drops a segment under 2 s and sends one unchanged window at its full length', async () => {
    // A slow answer opens A at 4 s; B at 5 s leaves A 1 s long.
    answerDelayMs = 4000;
    sampler.setTracking(true);
    await vi.advanceTimersByTimeAsync(4000);
    answerDelayMs = 0;
    await show('B');
    // B opened at 5 s; the stop comes at 65 s.
    await vi.advanceTimersByTimeAsync(56000);
    sampler.setTracking(false);
    await vi.advanceTimersByTimeAsync(0);
    const sent = world.apiCalls.filter((c) => c.name === 'sendActivityBatch').flatMap((c) => c.args[0] as ActivitySegment[]);
    expect(sent).toEqual([
      { session_id: 41, app_name: 'B', window_title: 'title', duration_seconds: 60, is_idle: false },
    ]);
    expect(sampler.view.get().rows.map((r) => [r.app, r.durationSeconds])).toEqual([['B', 60]]);
  });

  it('keeps the row of a 1 s segment closed by a stop but does not send it', async () => {
    sampler.setTracking(true);
    await vi.advanceTimersByTimeAsync(1500);
    sampler.setTracking(false);
    await vi.advanceTimersByTimeAsync(0);
    expect(batches()).toEqual([]);
    expect(sampler.view.get().rows.map((r) => [r.app, r.durationSeconds])).toEqual([['A', 1]]);
  });
});

describe('idle periods', () => {
  beforeEach(() => {
    world.answer('startIdle', { status: 200, body: { idle_id: 'idle-9' } });
    world.answer('endIdle', { status: 200, body: { duration: 420 } });
  });

  it.each([
    [299, false],
    [300, true],
  ])('an idle time of %i s opens a period: %s', async (seconds, opens) => {
    idle = seconds;
    sampler.setTracking(true);
    await vi.advanceTimersByTimeAsync(0);
    const starts = world.apiCalls.filter((c) => c.name === 'startIdle');
    expect(starts.map((c) => c.args)).toEqual(opens ? [[41, 300]] : []);
  });

  it('counts the stretch live from the last input, then the backend figure', async () => {
    idle = 330;
    sampler.setTracking(true);
    await vi.advanceTimersByTimeAsync(0);
    expect(world.outbox.idleStarted(world.session.idleId as string)).toBe(true);
    expect(sampler.view.get().idleTodaySeconds).toBe(330);
    idle = 340;
    await vi.advanceTimersByTimeAsync(10000);
    expect(sampler.view.get().idleTodaySeconds).toBe(340);
    idle = 2;
    await vi.advanceTimersByTimeAsync(10000);
    expect(world.apiCalls.filter((c) => c.name === 'endIdle').map((c) => c.args)).toEqual([['idle-9']]);
    expect(world.session.idleId).toBeNull();
    expect(sampler.view.get().idleTodaySeconds).toBe(420);
    // A second stretch adds to the first; an unreadable duration adds nothing.
    world.answer('endIdle', { status: 200, body: { duration: 'n/a' } });
    idle = 600;
    await vi.advanceTimersByTimeAsync(10000);
    idle = 0;
    await vi.advanceTimersByTimeAsync(10000);
    expect(sampler.view.get().idleTodaySeconds).toBe(420);
    expect(world.apiCalls.filter((c) => c.name === 'startIdle')).toHaveLength(2);
  });

  it('shows the current idle only when it moved by more than a second', async () => {
    sampler.setTracking(true);
    await vi.advanceTimersByTimeAsync(0);
    idle = 1;
    await vi.advanceTimersByTimeAsync(10000);
    expect(sampler.view.get().currentIdleSeconds).toBe(0);
    idle = 5;
    await vi.advanceTimersByTimeAsync(10000);
    expect(sampler.view.get().currentIdleSeconds).toBe(5);
  });

  it.each([
    // Without an answer: again once the backend's pause is over, with the seconds passed since.
    ['no reply', 'no-reply' as const, [400, 410, 430]],
    // Sent again after its back-off, with the seconds passed since, so the start stays the same.
    ['a 503', { status: 503 }, [400, 410, 430]],
    ['a 422', { status: 422 }, [400]],
  ])('an idle start answered with %s', async (_n, answer, attempts) => {
    world.answer('startIdle', answer);
    idle = 400;
    sampler.setTracking(true);
    await vi.advanceTimersByTimeAsync(20000);
    world.answer('startIdle', { status: 200, body: { idle_id: 'late' } });
    await vi.advanceTimersByTimeAsync(20000);
    const starts = world.apiCalls.filter((c) => c.name === 'startIdle').map((c) => c.args[1]);
    expect(starts).toEqual(attempts);
    const opened = attempts.length === 3;
    expect(world.outbox.idleStarted(world.session.idleId ?? '')).toBe(opened);
    // The stretch ends: an end request only for a period that was opened, and back at the sum.
    idle = 0;
    await vi.advanceTimersByTimeAsync(10000);
    expect(world.apiCalls.filter((c) => c.name === 'endIdle').map((c) => c.args)).toEqual(opened ? [['late']] : []);
    expect(sampler.view.get().idleTodaySeconds).toBe(opened ? 420 : 0);
  });

  it('the first start of a new day resets Idle Today', async () => {
    sampler.rollIdleDay();
    idle = 300;
    sampler.setTracking(true);
    await vi.advanceTimersByTimeAsync(0);
    sampler.setTracking(false);
    await vi.advanceTimersByTimeAsync(0);
    expect(sampler.view.get().idleTodaySeconds).toBe(420);
    sampler.rollIdleDay();
    expect(sampler.view.get().idleTodaySeconds).toBe(420);
    vi.setSystemTime(new Date('2026-03-10T18:31:00Z'));
    sampler.rollIdleDay();
    expect(sampler.view.get().idleTodaySeconds).toBe(0);
  });
});
