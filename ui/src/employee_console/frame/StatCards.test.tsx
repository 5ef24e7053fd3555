// While tracked time runs, the figures change every second and with every idle sample, and the
// cards show each change without rendering again: only the texts that changed are written.
import { Profiler } from 'react';
import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeWorld } from '../kit/testing/fake-deps';
import { TrackingControl } from '../tracking/TrackingControl';
import { HeaderClock, LiveDot } from '../kit/ClockText';
import { StatCards } from './StatCards';
import { trackingConsole } from './testing/tracking-console';

beforeEach(() => {
  vi.useFakeTimers({ now: new Date('2026-03-10T04:00:00.250Z') });
});
afterEach(() => {
  vi.useRealTimers();
});

describe('the ticking figures', () => {
  it('change the session timer, worked today, idle and the clock with no render of the cards', async () => {
    const world = fakeWorld();
    world.answer('history', { status: 200, body: [] });
    let idle = 0;
    const { engine, sampler, feed } = await act(() => trackingConsole(world, () => idle));
    sampler.mount();
    let renders = 0;
    render(
      <Profiler id="cards" onRender={() => (renders += 1)}>
        <HeaderClock />
        <LiveDot live />
        <StatCards tracking={engine} sampler={sampler} feed={feed} screenshotsEnabled={false} onWorkedToday={() => {}} />
        <TrackingControl tracking busy={false} ready activity={sampler.view} onToggle={() => {}} />
      </Profiler>,
    );
    await act(() => vi.advanceTimersByTimeAsync(100));
    const card = (title: string) => screen.getByLabelText(title);
    const rendered = renders;
    const clock = screen.getByLabelText('Clock').textContent;
    idle = 40;
    await act(() => vi.advanceTimersByTimeAsync(12_000));
    expect(card('Session Timer').textContent).toContain('00:00:12');
    expect(screen.getByRole('button', { name: /Worked Today/ }).textContent).toContain('12s');
    expect(card('Idle Today').textContent).toContain('Current idle: 40s');
    expect(screen.getByText('Idle Monitor').parentElement!.textContent).toContain('40s');
    expect(screen.getByLabelText('Clock').textContent).not.toBe(clock);
    expect(renders).toBe(rendered);
    // Past the idle threshold the figures turn red: that is a change of the cards' looks, and
    // it renders them once.
    idle = 301;
    await act(() => vi.advanceTimersByTimeAsync(10_000));
    expect(card('Idle Today').querySelector('.ec-stat-value')!.className).toContain('ec-red');
    expect(renders).toBeGreaterThan(rendered);
    engine.unmount();
    sampler.unmount();
    // Some twenty seconds of the console's timers, run under fake timers: on a busy machine that
    // takes longer than the default five seconds.
  }, 30_000);
});
