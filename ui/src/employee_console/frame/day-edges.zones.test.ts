// What "today" is to the console: the organisation's calendar day. In the first hours after its
// midnight (00:00 to 05:30 in Colombo) the UTC date is still the day before, so a day taken from
// the UTC date (or from a system clock in another zone) empties worked today, App Activity and the
// screenshot feed, or fills them with yesterday. The history is loaded into the real engine, and
// the three figures must agree with the calendar.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { type FakeWorld, fakeWorld } from '../kit/testing/fake-deps';
import type { TrackingEngine } from '../tracking/tracking-engine';
import { openedConsole } from './testing/tracking-console';

// A wall-clock time in Colombo (UTC+05:30).
const colombo = (local: string) => new Date(`${local}+05:30`);

// One closed ten-minute session begun at `start`, with one activity and one screenshot.
function historyFrom(start: Date) {
  const at = start.toISOString();
  return [
    {
      session: { id: 3, check_in: at, check_out: new Date(start.getTime() + 600_000).toISOString(), total_seconds: 600 },
      activities: [{ id: 8, app_name: 'Code', window_title: 'main.cpp', recorded_at: at, duration_seconds: 600 }],
      screenshots: [{ id: 9, image_path: 'https://cdn.veraro.test/shot.jpg', captured_at: at, app_context: 'Code' }],
    },
  ];
}

let world: FakeWorld;
let engine: TrackingEngine | null = null;

async function consoleAt(now: Date, history: unknown) {
  vi.useFakeTimers({ now });
  world = fakeWorld();
  world.answer('history', { status: 200, body: history });
  const opened = await openedConsole(world);
  engine = opened.engine;
  const feed = opened.feed.view.get();
  return {
    workedToday: opened.engine.figures.get().workedTodaySeconds,
    activityRows: opened.sampler.view.get().rows.length,
    feed: [feed.entries.length, feed.count],
  };
}

afterEach(() => {
  engine?.unmount();
  engine = null;
  vi.useRealTimers();
});

describe('the day of worked today, App Activity and the screenshot feed', () => {
  it.each([
    // now, when the session began (both on the Colombo clock), whether it is today's
    ['2026-07-12T00:40', '2026-07-12T00:05', true], // after midnight; the UTC date is still the 11th
    ['2026-07-12T00:40', '2026-07-11T23:55', false], // last night: the same UTC date as now
    ['2026-07-12T05:29', '2026-07-11T18:00', false],
    ['2026-07-12T09:00', '2026-07-12T05:00', true], // before 05:30: a UTC date of the day before
    ['2026-07-12T09:00', '2026-07-12T00:00', true], // midnight itself
    ['2026-07-12T00:20', '2026-07-11T23:59:59', false], // a session over midnight belongs to the day it began
    ['2027-01-01T01:00', '2027-01-01T00:30', true], // the first night of a year
    ['2027-01-01T01:00', '2026-12-31T23:30', false],
  ])('at %s a session begun at %s is today’s: %s', async (now, start, today) => {
    const shown = await consoleAt(colombo(now), historyFrom(colombo(start)));
    expect(shown).toEqual(today ? { workedToday: 600, activityRows: 1, feed: [1, 1] } : { workedToday: 0, activityRows: 0, feed: [0, 0] });
  });

  it.each([
    ['2026-07-12T00:40', '2026-07-12'],
    ['2026-07-12T05:29', '2026-07-12'],
    ['2026-07-11T23:59', '2026-07-11'],
  ])('at %s the worked-today refresh asks for the history of %s', async (now, key) => {
    await consoleAt(colombo(now), []);
    // The history load asks for every day; the refresh for today's.
    const days = world.apiCalls.filter((call) => call.name === 'history' && call.args[0] !== undefined);
    expect(days.map((call) => call.args[0])).toEqual([key]);
  });
});
