// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { sessionWorkedSeconds, workedTodaySeconds } from './tracking-rules';

const now = new Date('2026-07-12T04:00:00.000Z');
const ago = (ms: number) => new Date(now.getTime() - ms).toISOString();

describe('worked seconds of a session', () => {
  // An open session counts the whole seconds begun so far: a part second is not yet worked.
  it.each([
    [59_600, 59],
    [59_400, 59],
    [60_000, 60],
    [999, 0],
    [1000, 1],
    [0, 0],
    [-4000, 0], // a start ahead of the clock counts nothing
  ])('an open session begun %i ms ago counts %i s', (ms, seconds) => {
    expect(sessionWorkedSeconds({ check_in: ago(ms), check_out: null }, now)).toBe(seconds);
  });

  it.each([
    [{ total_seconds: 600 }, 600],
    [{ total_seconds: '42' }, 42],
    [{ total_seconds: null }, 0],
    [{ total_seconds: -5 }, 0],
    [{ total_seconds: 'lots' }, 0],
    [{}, 0],
  ])('a closed session with %j counts %i s', (fields, seconds) => {
    const session = { check_in: ago(3_600_000), check_out: ago(1_800_000), ...fields } as never;
    expect(sessionWorkedSeconds(session, now)).toBe(seconds);
  });

  it('an open session without a readable start counts nothing', () => {
    expect(sessionWorkedSeconds({ check_in: 'soon' }, now)).toBe(0);
    expect(sessionWorkedSeconds({}, now)).toBe(0);
  });

  it('worked today adds an open session’s whole seconds to the closed ones', () => {
    const history = [
      { session: { check_in: ago(7_200_000), check_out: ago(6_000_000), total_seconds: 1200 } },
      { session: { check_in: ago(90_700), check_out: null } },
      null,
      { activities: [] },
    ];
    expect(workedTodaySeconds(history, now)).toBe(1290);
  });
});
