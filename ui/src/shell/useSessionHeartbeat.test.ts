import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { renderHook } from '@testing-library/react';
import { installFakeHost } from '../test-support/fake-host';
import { useSessionHeartbeat } from './useSessionHeartbeat';

let reachable: boolean;
let signOuts: Array<{ atS: number; notice?: string }>;
let started: number;

beforeEach(() => {
  vi.useFakeTimers({ now: new Date('2026-03-10T04:00:00Z') });
  started = Date.now();
  reachable = true;
  signOuts = [];
  installFakeHost({ http: () => (reachable ? { status: 200, body: {} } : 'no-reply') });
});

afterEach(() => {
  vi.useRealTimers();
});

const seconds = () => Math.round((Date.now() - started) / 1000);

function beat() {
  return renderHook(() =>
    useSessionHeartbeat('tok', (notice) => signOuts.push({ atS: seconds(), notice })),
  );
}

// The machine sleeps right after a beat: the clock moves on and no timer runs until the wake,
// when the beat that fell due meanwhile runs at once (as the web view's timers do after a
// suspension). The fake clock keeps its timers relative to the time set, so the sleep moves it by
// all but one interval, and the interval's own run brings the beat at the wake.
async function sleepFor(ms: number) {
  vi.setSystemTime(Date.now() + ms - 30_000);
  await vi.advanceTimersByTimeAsync(30_000);
}

describe('session heartbeat', () => {
  it('signs out at the first failed beat 120 s after the last success while awake', async () => {
    beat();
    await vi.advanceTimersByTimeAsync(30_000); // beats at 0 and 30 s answered
    reachable = false;
    await vi.advanceTimersByTimeAsync(150_000);
    // App ends the heartbeat at the first sign-out; this test's stand-in does not.
    expect(signOuts[0].atS).toBe(150);
    expect(signOuts[0].notice).toMatch(/could not be validated/);
  });

  it('after a sleep counts the grace from the first failed beat after the wake', async () => {
    beat();
    await vi.advanceTimersByTimeAsync(30_000);
    reachable = false;
    await sleepFor(130_000);
    // Awake without a network: 20 s of failing beats, then the network is back.
    await vi.advanceTimersByTimeAsync(20_000);
    expect(signOuts).toEqual([]);
    reachable = true;
    await vi.advanceTimersByTimeAsync(300_000);
    expect(signOuts).toEqual([]);
  });

  it('after a sleep signs out once the beats have failed for 120 s awake', async () => {
    beat();
    await vi.advanceTimersByTimeAsync(30_000);
    reachable = false;
    await sleepFor(130_000);
    const woke = seconds();
    await vi.advanceTimersByTimeAsync(200_000);
    expect(signOuts.length).toBeGreaterThan(0);
    const after = signOuts[0].atS - woke;
    expect(after).toBeGreaterThanOrEqual(120);
    expect(after).toBeLessThan(150);
  });

  it('replies with an error status between keep the rule: 120 s from the last success', async () => {
    let status = 200;
    installFakeHost({ http: () => (status === 0 ? 'no-reply' : { status, body: {} }) });
    beat();
    await vi.advanceTimersByTimeAsync(30_000);
    status = 500;
    await vi.advanceTimersByTimeAsync(180_000);
    expect(signOuts).toEqual([]);
    status = 0;
    await vi.advanceTimersByTimeAsync(30_000);
    expect(signOuts[0]?.atS).toBe(240);
  });

  it('a sleep with the network up signs nobody out', async () => {
    beat();
    await sleepFor(600_000);
    await vi.advanceTimersByTimeAsync(120_000);
    expect(signOuts).toEqual([]);
  });
});
