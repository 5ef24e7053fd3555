// Where a category chart puts its parts: the plot area inside the axes, the category scale (a
// band per category for bars, a point per category for a line), the value scale with its ticks,
// and the bars and the line themselves. Pure, so it is tested without a page.
import { scaleBand, scaleLinear, scalePoint } from 'd3-scale';
import { curveMonotoneX, line } from 'd3-shape';

export interface PlotBox {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

export interface LayoutInput {
  width: number;
  height: number;
  categories: readonly string[];
  // One list of values per series, in category order.
  values: readonly (readonly number[])[];
  kind: 'bars' | 'line';
  // The least the value axis shows; it widens to any value outside it, the widened end rounded
  // out to a whole tick. Without it the axis runs from 0 to the largest value (and down to the
  // smallest below 0), rounded out to whole ticks.
  valueDomain?: readonly [number, number];
  categoryAxisHeight: number;
  // The share of each category's band left free on either side of its bars.
  categoryGap: number;
  // Room at both ends of a line's category axis, in pixels.
  categoryPadding: number;
}

export interface BarShape {
  x: number;
  y: number;
  width: number;
  height: number;
  // A value below 0: the bar hangs from the zero line.
  downward: boolean;
}

export interface ChartLayout {
  plot: PlotBox;
  // The centre of each category on the category axis, and for bars the band's edges.
  centres: number[];
  bands: { start: number; end: number }[];
  valueTicks: { value: number; y: number }[];
  // Where the bars start: the zero line, or the axis's end nearest to 0 when 0 is off the axis.
  baseline: number;
  // The axis reaches below 0: the zero line is drawn across the plot.
  zeroLine: boolean;
  // Per series: per category the bar (bars) or the point (line).
  bars: BarShape[][];
  points: { x: number; y: number }[][];
  paths: string[];
}

// The margin around the axes and the value axis's width.
const margin = 5;
const valueAxisWidth = 60;
// The gap between the bars of one category.
const barGap = 4;

const finite = (value: number) => (Number.isFinite(value) ? value : 0);

// The value axis's ends: the least extent widened to every value, the widened ends rounded out to
// a whole tick; an extent of one value gains a unit above it.
export function valueAxisDomain(values: readonly number[], least: readonly [number, number] = [0, 0]): [number, number] {
  const [low, high] = least[0] <= least[1] ? least : [least[1], least[0]];
  let from = Math.min(low, ...values);
  let to = Math.max(high, ...values);
  if (from === to) to = from + 1;
  const [niceFrom, niceTo] = scaleLinear().domain([from, to]).nice(5).domain();
  if (from < low || low === high) from = niceFrom;
  if (to > high || low === high) to = niceTo;
  return [from, to];
}

export function chartLayout(input: LayoutInput): ChartLayout {
  const plot: PlotBox = {
    left: margin + valueAxisWidth,
    top: margin,
    right: Math.max(margin + valueAxisWidth + 1, input.width - margin),
    bottom: Math.max(margin + 1, input.height - margin - input.categoryAxisHeight),
  };
  const all = input.values.flat().map(finite);
  const domain = valueAxisDomain(all, input.valueDomain);
  const value = scaleLinear().domain(domain).range([plot.bottom, plot.top]);
  const valueTicks = value.ticks(5).map((v) => ({ value: v, y: value(v) }));
  const baseline = value(Math.min(domain[1], Math.max(domain[0], 0)));

  const keys = input.categories.map((_, index) => String(index));
  let centres: number[];
  let bands: { start: number; end: number }[];
  if (input.kind === 'bars') {
    const band = scaleBand().domain(keys).range([plot.left, plot.right]);
    bands = keys.map((key) => ({ start: band(key) ?? plot.left, end: (band(key) ?? plot.left) + band.bandwidth() }));
    centres = bands.map((b) => (b.start + b.end) / 2);
  } else {
    const point = scalePoint().domain(keys).range([plot.left + input.categoryPadding, plot.right - input.categoryPadding]);
    centres = keys.map((key) => point(key) ?? plot.left);
    // A point's band reaches half way to its neighbours, so the pointer finds the nearest one.
    bands = centres.map((centre, index) => ({
      start: index === 0 ? plot.left : (centres[index - 1] + centre) / 2,
      end: index === centres.length - 1 ? plot.right : (centre + centres[index + 1]) / 2,
    }));
  }

  const series = input.values.length;
  const bars = input.values.map((values, s) =>
    bands.map((b, index) => {
      const inner = (b.end - b.start) * (1 - 2 * input.categoryGap);
      const width = Math.max(1, (inner - barGap * (series - 1)) / series);
      const x = b.start + (b.end - b.start) * input.categoryGap + s * (width + barGap);
      const end = value(finite(values[index]));
      return { x, y: Math.min(end, baseline), width, height: Math.abs(end - baseline), downward: end > baseline };
    }),
  );
  const points = input.values.map((values) => centres.map((x, index) => ({ x, y: value(finite(values[index])) })));
  const drawLine = line<{ x: number; y: number }>()
    .x((p) => p.x)
    .y((p) => p.y)
    .curve(curveMonotoneX);
  const paths = input.kind === 'line' ? points.map((p) => drawLine(p) ?? '') : [];
  return { plot, centres, bands, valueTicks, baseline, zeroLine: domain[0] < 0, bars, points, paths };
}

// A bar with the corners of its far end rounded by `radius` (less where the bar is narrower or
// lower): the top of a bar standing on the baseline, the bottom of one hanging from it.
export function roundedBar({ x, y, width, height, downward }: BarShape, radius: number): string {
  const r = Math.max(0, Math.min(radius, width / 2, height));
  if (downward) {
    return `M${x},${y}V${y + height - r}A${r},${r} 0 0 0 ${x + r},${y + height}H${x + width - r}A${r},${r} 0 0 0 ${x + width},${y + height - r}V${y}Z`;
  }
  return `M${x},${y + height}V${y + r}A${r},${r} 0 0 1 ${x + r},${y}H${x + width - r}A${r},${r} 0 0 1 ${x + width},${y + r}V${y + height}Z`;
}
