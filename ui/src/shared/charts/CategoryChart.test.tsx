// The category chart draws its names and figures as text, and its tooltip is reached from the
// keyboard as well as with the pointer.
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CategoryChart, type ChartSeries } from './CategoryChart';

interface Day {
  day: string;
  worked: number;
  missing: number;
}
const rows: Day[] = [
  { day: 'Mon', worked: 8, missing: 0 },
  { day: 'Tue', worked: 6.5, missing: 1.5 },
  { day: 'Wed', worked: 0, missing: 8 },
];
const series: ChartSeries<Day>[] = [
  { key: 'worked', name: 'Worked (h)', color: '#7A007E' },
  { key: 'missing', name: 'Missing (h)', color: '#F59E0B' },
];
const tones = { grid: '#e2e8f0', axis: '#475569', tooltip: {}, legendText: '#1e293b' };

// jsdom lays nothing out: the box's observer reports the width a card gives the chart.
beforeEach(() => {
  vi.stubGlobal(
    'ResizeObserver',
    class {
      constructor(private readonly report: (entries: { contentRect: { width: number } }[]) => void) {}
      observe() {
        this.report([{ contentRect: { width: 600 } }]);
      }
      disconnect() {}
    },
  );
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

const draw = (kind: 'bars' | 'line', sizeKey: string) =>
  render(<CategoryChart label="Hours by day" sizeKey={sizeKey} height={280} kind={kind} rows={rows} category="day" series={series} tones={tones} legend />);

describe('CategoryChart', () => {
  it('draws the categories, the value axis and the legend as text', () => {
    draw('bars', 'test-text');
    const chart = screen.getByRole('group', { name: 'Hours by day' });
    for (const name of ['Mon', 'Tue', 'Wed', '0', '8']) expect(within(chart).getByText(name)).toBeTruthy();
    expect(screen.getByText('Worked (h)')).toBeTruthy();
    expect(screen.getByText('Missing (h)')).toBeTruthy();
    expect(chart.querySelectorAll('path')).toHaveLength(6);
  });

  it('draws values below 0 under a zero line, with the axis\'s figures below it', () => {
    const lows: Day[] = [{ day: 'Mon', worked: 6, missing: -2 }];
    render(<CategoryChart label="Hours by day" sizeKey="test-negative" height={280} kind="bars" rows={lows} category="day" series={series} tones={tones} />);
    const chart = screen.getByRole('group', { name: 'Hours by day' });
    for (const name of ['-2', '0', '6']) expect(within(chart).getByText(name)).toBeTruthy();
    const zero = chart.querySelector('.vz-chart-zero')!;
    const zeroY = Number(zero.getAttribute('y1'));
    const tickY = (figure: string) => Number(within(chart).getByText(figure).getAttribute('y'));
    expect(zeroY).toBe(tickY('0'));
    expect(tickY('-2')).toBeGreaterThan(zeroY);
  });

  it.each(['bars', 'line'] as const)('moves the %s chart\'s tooltip with the arrow keys, Home and End, and hides it with Escape', (kind) => {
    draw(kind, `test-keys-${kind}`);
    const chart = screen.getByRole('group', { name: 'Hours by day' });
    const tooltip = screen.getByRole('status');
    expect(tooltip.textContent).toBe('');
    const press = (key: string) => fireEvent.keyDown(chart, { key });
    const figures = () => within(tooltip).getAllByRole('listitem').map((item) => item.textContent);

    press('ArrowRight');
    expect(within(tooltip).getByText('Mon')).toBeTruthy();
    expect(figures()).toEqual(['Worked (h) : 8', 'Missing (h) : 0']);
    press('ArrowRight');
    expect(figures()).toEqual(['Worked (h) : 6.5', 'Missing (h) : 1.5']);
    press('End');
    press('ArrowRight');
    expect(within(tooltip).getByText('Wed')).toBeTruthy();
    press('Home');
    press('ArrowLeft');
    expect(within(tooltip).getByText('Mon')).toBeTruthy();
    press('Escape');
    expect(tooltip.textContent).toBe('');
    press('ArrowLeft');
    expect(within(tooltip).getByText('Wed')).toBeTruthy();
    fireEvent.blur(chart);
    expect(tooltip.textContent).toBe('');
  });

  it('shows the tooltip of the category under the pointer', () => {
    draw('bars', 'test-pointer');
    const svg = screen.getByRole('group', { name: 'Hours by day' }).querySelector('svg')!;
    // Three bands of 176 px from x = 65 (the value axis); the plot ends 35 px above the bottom.
    fireEvent.mouseMove(svg, { clientX: 65 + 176 * 2 + 10, clientY: 100 });
    expect(within(screen.getByRole('status')).getByText('Wed')).toBeTruthy();
    fireEvent.mouseMove(svg, { clientX: 65 + 10, clientY: 250 });
    expect(screen.getByRole('status').textContent).toBe('');
    fireEvent.mouseMove(svg, { clientX: 65 + 10, clientY: 100 });
    expect(within(screen.getByRole('status')).getByText('Mon')).toBeTruthy();
    fireEvent.mouseLeave(svg);
    expect(screen.getByRole('status').textContent).toBe('');
  });
});
