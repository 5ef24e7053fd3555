// A chart of values by category, drawn as SVG: bars side by side, or a smooth line with dots,
// over a dashed grid, with the value axis on the left, an optional legend beneath and a tooltip
// with the category's figures. The value axis reaches every value, so nothing is drawn outside
// the plot; below 0 the bars hang from a zero line. The pointer shows the tooltip of the category
// under it; with the chart focused, the arrow keys (and Home, End) move it from category to
// category and Escape hides it, and the tooltip is a live region, so the figures are read out as
// they change.
import { type CSSProperties, type KeyboardEvent, type MouseEvent, useMemo, useState } from 'react';
import { chartLayout, roundedBar } from './chart-layout';
import { useChartWidth } from './chart-width';
import './charts.css';

export interface ChartSeries<Row> {
  key: keyof Row & string;
  name: string;
  color: string;
}

// The tones of the chart in the console's current look.
export interface ChartTones {
  grid: string;
  // Axis lines and their figures.
  axis: string;
  tooltip: CSSProperties;
  legendText: string;
}

export interface CategoryTicks {
  fontSize?: number;
  fontWeight?: number;
  // Slanted names (degrees) leave room for long ones; `height` is then the axis's height.
  angle?: number;
  height?: number;
}

export interface CategoryChartProps<Row> {
  label: string;
  // Names the chart's remembered width (see chart-width.ts).
  sizeKey: string;
  height: number;
  rows: readonly Row[];
  category: keyof Row & string;
  series: readonly ChartSeries<Row>[];
  kind: 'bars' | 'line';
  tones: ChartTones;
  // The least the value axis shows (it widens to values outside it).
  valueDomain?: readonly [number, number];
  valueTickFormat?: (value: number) => string;
  valueTickSize?: number;
  categoryTicks?: CategoryTicks;
  categoryGap?: number;
  // Room at both ends of a line's category axis, in pixels.
  categoryPadding?: number;
  legend?: boolean;
  lineWidth?: number;
  dotRadius?: number;
  // The tooltip's text of one value: the figure and the series' name as shown.
  tooltipEntry?: (value: number, series: ChartSeries<Row>) => [string, string];
}

const gridDash = '3 3';
const barRadius = 6;
const legendHeight = 28;
const tickSize = 6;

const numberOf = (value: unknown) => (typeof value === 'number' ? value : Number(value) || 0);

export function CategoryChart<Row extends object>(props: CategoryChartProps<Row>) {
  const { rows, series, kind, tones, height, category } = props;
  const { box, width } = useChartWidth(props.sizeKey);
  const [active, setActive] = useState<number | null>(null);
  const categoryAxisHeight = props.categoryTicks?.height ?? 30;
  const svgHeight = props.legend ? height - legendHeight : height;
  const categories = useMemo(() => rows.map((row) => String(row[category] ?? '')), [rows, category]);
  const values = useMemo(() => series.map((s) => rows.map((row) => numberOf(row[s.key]))), [rows, series]);
  const layout = useMemo(
    () =>
      chartLayout({
        width,
        height: svgHeight,
        categories,
        values,
        kind,
        valueDomain: props.valueDomain,
        categoryAxisHeight,
        categoryGap: props.categoryGap ?? 0.1,
        categoryPadding: props.categoryPadding ?? 0,
      }),
    [width, svgHeight, categories, values, kind, props.valueDomain, categoryAxisHeight, props.categoryGap, props.categoryPadding],
  );
  const shown = active !== null && active < rows.length ? active : null;
  const { plot } = layout;
  const ticks = props.categoryTicks ?? {};
  const valueTick = props.valueTickFormat ?? String;
  const entry = props.tooltipEntry ?? ((value: number, s: ChartSeries<Row>) => [String(value), s.name] as [string, string]);

  const onKeyDown = (event: KeyboardEvent) => {
    const last = rows.length - 1;
    if (last < 0) return;
    const moves: Record<string, () => number | null> = {
      ArrowRight: () => (shown === null ? 0 : Math.min(last, shown + 1)),
      ArrowLeft: () => (shown === null ? last : Math.max(0, shown - 1)),
      Home: () => 0,
      End: () => last,
      Escape: () => null,
    };
    const move = moves[event.key];
    if (!move) return;
    event.preventDefault();
    setActive(move());
  };
  const onPointer = (event: MouseEvent<SVGSVGElement>) => {
    const bounds = event.currentTarget.getBoundingClientRect();
    const x = event.clientX - bounds.left;
    const y = event.clientY - bounds.top;
    const inside = y >= plot.top && y <= plot.bottom;
    const index = inside ? layout.bands.findIndex((b) => x >= b.start && x < b.end) : -1;
    setActive(index >= 0 ? index : null);
  };

  const tooltipLeft = shown === null ? 0 : layout.centres[shown];
  const flip = tooltipLeft > width / 2;
  return (
    <div className="vz-chart" style={{ height }}>
      <div
        ref={box}
        className="vz-chart-plot"
        role="group"
        aria-label={props.label}
        tabIndex={0}
        onKeyDown={onKeyDown}
        onBlur={() => setActive(null)}
        style={{ height: svgHeight, ['--vz-chart-focus' as string]: tones.axis }}
      >
        {width > 0 && (
          <svg width={width} height={svgHeight} onMouseMove={onPointer} onMouseLeave={() => setActive(null)}>
            <g stroke={tones.grid} strokeDasharray={gridDash} fill="none">
              {layout.valueTicks.map((t) => (
                <line key={`h${t.value}`} x1={plot.left} x2={plot.right} y1={t.y} y2={t.y} />
              ))}
              {layout.centres.map((x, index) => (
                <line key={`v${index}`} x1={x} x2={x} y1={plot.top} y2={plot.bottom} />
              ))}
            </g>
            {shown !== null &&
              (kind === 'bars' ? (
                <rect
                  className="vz-chart-cursor"
                  x={layout.bands[shown].start}
                  y={plot.top}
                  width={layout.bands[shown].end - layout.bands[shown].start}
                  height={plot.bottom - plot.top}
                  fill={tones.grid}
                />
              ) : (
                <line className="vz-chart-cursor" x1={layout.centres[shown]} x2={layout.centres[shown]} y1={plot.top} y2={plot.bottom} stroke={tones.axis} />
              ))}
            <g className="vz-chart-axis" fill={tones.axis} fontSize={props.valueTickSize}>
              <line x1={plot.left} x2={plot.left} y1={plot.top} y2={plot.bottom} stroke={tones.axis} />
              {layout.valueTicks.map((t) => (
                <g key={t.value}>
                  <line x1={plot.left - tickSize} x2={plot.left} y1={t.y} y2={t.y} stroke={tones.axis} />
                  <text x={plot.left - tickSize - 2} y={t.y} dy="0.355em" textAnchor="end">
                    {valueTick(t.value)}
                  </text>
                </g>
              ))}
            </g>
            {layout.zeroLine && (
              <line className="vz-chart-zero" x1={plot.left} x2={plot.right} y1={layout.baseline} y2={layout.baseline} stroke={tones.axis} />
            )}
            <g className="vz-chart-axis" fill={tones.axis} fontSize={ticks.fontSize} fontWeight={ticks.fontWeight}>
              <line x1={plot.left} x2={plot.right} y1={plot.bottom} y2={plot.bottom} stroke={tones.axis} />
              {layout.centres.map((x, index) => {
                const y = plot.bottom + tickSize + 2;
                return (
                  <g key={index}>
                    <line x1={x} x2={x} y1={plot.bottom} y2={plot.bottom + tickSize} stroke={tones.axis} />
                    {ticks.angle ? (
                      <text x={x} y={y} dy="0.71em" textAnchor="end" transform={`rotate(${ticks.angle}, ${x}, ${y})`}>
                        {categories[index]}
                      </text>
                    ) : (
                      <text x={x} y={y} dy="0.71em" textAnchor="middle">
                        {categories[index]}
                      </text>
                    )}
                  </g>
                );
              })}
            </g>
            {kind === 'bars'
              ? series.map((s, index) => (
                  <g key={s.key} fill={s.color}>
                    {layout.bars[index].map((bar, at) => (
                      <path key={at} d={roundedBar(bar, barRadius)} />
                    ))}
                  </g>
                ))
              : series.map((s, index) => (
                  <g key={s.key}>
                    <path d={layout.paths[index]} fill="none" stroke={s.color} strokeWidth={props.lineWidth ?? 2} />
                    {layout.points[index].map((p, at) => (
                      <circle
                        key={at}
                        cx={p.x}
                        cy={p.y}
                        r={at === shown ? (props.dotRadius ?? 3) + 2 : (props.dotRadius ?? 3)}
                        fill={s.color}
                        stroke={s.color}
                        strokeWidth={props.lineWidth ?? 2}
                      />
                    ))}
                  </g>
                ))}
          </svg>
        )}
        {/* One live region throughout, empty while no category is chosen, so each choice is read out. */}
        <div
          className={shown === null ? 'vz-chart-tooltip' : 'vz-chart-tooltip vz-chart-tooltip-shown'}
          role="status"
          style={
            shown === null
              ? undefined
              : {
                  ...tones.tooltip,
                  color: tones.legendText,
                  left: flip ? undefined : tooltipLeft + 12,
                  right: flip ? width - tooltipLeft + 12 : undefined,
                }
          }
        >
          {shown !== null && (
            <>
              <p>{categories[shown]}</p>
              <ul>
                {series.map((s, index) => {
                  const [figure, name] = entry(values[index][shown], s);
                  return (
                    <li key={s.key}>
                      <span className="vz-chart-swatch" style={{ background: s.color }} aria-hidden="true" />
                      {`${name} : ${figure}`}
                    </li>
                  );
                })}
              </ul>
            </>
          )}
        </div>
      </div>
      {props.legend && (
        <ul className="vz-chart-legend" style={{ color: tones.legendText }}>
          {series.map((s) => (
            <li key={s.key}>
              <span className={kind === 'bars' ? 'vz-chart-swatch' : 'vz-chart-swatch vz-chart-swatch-line'} style={{ background: s.color }} aria-hidden="true" />
              {s.name}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
