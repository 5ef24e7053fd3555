// @vitest-environment node
// Where the category chart puts its bars, points and ticks.
import { describe, expect, it } from 'vitest';
import { chartLayout, roundedBar, valueAxisDomain } from './chart-layout';

const base = { width: 470, height: 235, categoryAxisHeight: 30, categoryGap: 0.1, categoryPadding: 0 };

describe('chartLayout', () => {
  it('gives each category an equal band and sets its bars side by side inside the gap, up to their values', () => {
    const layout = chartLayout({ ...base, kind: 'bars', categories: ['Ann', 'Ben'], values: [[50, 100], [25, 0]], valueDomain: [0, 100] });
    // The plot: 5 px of margin all round, 60 px of value axis, 30 px of category axis.
    expect(layout.plot).toEqual({ left: 65, top: 5, right: 465, bottom: 200 });
    expect(layout.bands).toEqual([{ start: 65, end: 265 }, { start: 265, end: 465 }]);
    expect(layout.centres).toEqual([165, 365]);
    // 10 % free on either side of a band of 200 px: 160 px for two bars 4 px apart.
    expect(layout.bars[0][0]).toEqual({ x: 85, y: 102.5, width: 78, height: 97.5, downward: false });
    expect(layout.bars[1][0]).toEqual({ x: 167, y: 151.25, width: 78, height: 48.75, downward: false });
    expect(layout.bars[0][1]).toMatchObject({ y: 5, height: 195 });
    expect(layout.bars[1][1]).toMatchObject({ y: 200, height: 0 });
    expect(layout.valueTicks.map((t) => t.value)).toEqual([0, 20, 40, 60, 80, 100]);
    expect(layout.paths).toEqual([]);
  });

  it.each([
    ['the largest value rounded up to a tick', [[3, 7.5]], 8],
    ['1 when every value is 0', [[0, 0]], 1],
    ['1 when no value is a number', [[Number.NaN, 0]], 1],
  ])('runs the value axis from 0 to %s', (_, values, top) => {
    const layout = chartLayout({ ...base, kind: 'bars', categories: ['a', 'b'], values });
    expect(layout.valueTicks[0]).toEqual({ value: 0, y: 200 });
    expect(layout.valueTicks.at(-1)).toEqual({ value: top, y: 5 });
    for (const bar of layout.bars.flat()) expect(Number.isFinite(bar.y + bar.height)).toBe(true);
  });

  // Every value inside the plot, whatever the data: the axis widens to it, the widened end
  // rounded out to a tick, and a given extent is the least the axis shows.
  it.each([
    ['a value above a given extent', 'bars', [[130, 40]], [0, 100], [0, 140]],
    ['a value below a given extent', 'line', [[-3, 5]], [0, 9.5], [-4, 9.5]],
    ['values inside a given extent', 'bars', [[20, 80]], [0, 100], [0, 100]],
    ['negative values without an extent', 'bars', [[-35, 60], [10, -5]], undefined, [-40, 60]],
    ['only negative values', 'line', [[-7, -2]], undefined, [-7, 0]],
    ['all-equal values', 'bars', [[6, 6]], undefined, [0, 6]],
    ['all-equal negative values', 'bars', [[-3, -3]], undefined, [-3, 0]],
    ['all-equal values at a given extent\'s top', 'line', [[100, 100]], [0, 100], [0, 100]],
    ['a given extent of one value', 'bars', [[0, 0]], [0, 0], [0, 1]],
  ] as const)('keeps %s inside the plot', (_, kind, values, valueDomain, axis) => {
    const layout = chartLayout({ ...base, kind, categories: ['a', 'b'], values: values.map((v) => [...v]), valueDomain });
    const { top, bottom } = layout.plot;
    expect(valueAxisDomain(values.flat(), valueDomain)).toEqual(axis);
    expect(layout.valueTicks[0].value).toBeGreaterThanOrEqual(axis[0]);
    expect(layout.valueTicks.at(-1)!.value).toBeLessThanOrEqual(axis[1]);
    const inside = (y: number) => y >= top - 1e-9 && y <= bottom + 1e-9;
    for (const bar of layout.bars.flat()) expect(inside(bar.y) && inside(bar.y + bar.height)).toBe(true);
    for (const point of layout.points.flat()) expect(inside(point.y)).toBe(true);
    // Each bar runs from the baseline to its value: its length is the value's share of the axis.
    const perUnit = (bottom - top) / (axis[1] - axis[0]);
    layout.bars.forEach((bars, s) =>
      bars.forEach((bar, i) => {
        expect(bar.height).toBeCloseTo(Math.abs(values[s][i]) * perUnit);
        expect(bar.downward).toBe(values[s][i] < 0);
        expect(bar.downward ? bar.y : bar.y + bar.height).toBeCloseTo(layout.baseline);
      }),
    );
    expect(layout.zeroLine).toBe(axis[0] < 0);
    if (axis[0] <= 0) expect(layout.baseline).toBeCloseTo(bottom - -axis[0] * perUnit);
  });

  it('puts a line\'s points at the categories, the first and last inside the padding, and the pointer\'s bands between them', () => {
    const layout = chartLayout({ ...base, kind: 'line', categories: ['Mon', 'Tue', 'Wed'], values: [[0, 5, 10]], valueDomain: [0, 10], categoryPadding: 12 });
    expect(layout.points[0].map((p) => p.x)).toEqual([77, 265, 453]);
    expect(layout.points[0].map((p) => p.y)).toEqual([200, 102.5, 5]);
    expect(layout.bands).toEqual([{ start: 65, end: 171 }, { start: 171, end: 359 }, { start: 359, end: 465 }]);
    expect(layout.paths[0]).toMatch(/^M77,200C/);
  });
});

describe('roundedBar', () => {
  it.each([
    ['a tall bar rounds by the radius', { x: 0, y: 0, width: 20, height: 50, downward: false }, 'M0,50V6A6,6 0 0 1 6,0H14A6,6 0 0 1 20,6V50Z'],
    ['a low bar by its height', { x: 0, y: 48, width: 20, height: 2, downward: false }, 'M0,50V50A2,2 0 0 1 2,48H18A2,2 0 0 1 20,50V50Z'],
    ['a narrow bar by half its width', { x: 0, y: 0, width: 4, height: 50, downward: false }, 'M0,50V2A2,2 0 0 1 2,0H2A2,2 0 0 1 4,2V50Z'],
    ['a bar below 0 at its bottom', { x: 0, y: 100, width: 20, height: 50, downward: true }, 'M0,100V144A6,6 0 0 0 6,150H14A6,6 0 0 0 20,144V100Z'],
  ])('%s', (_, bar, path) => expect(roundedBar(bar, 6)).toBe(path));
});
