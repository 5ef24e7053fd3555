// The Overview tab's two charts: productivity and focus of the first twelve tracked employees,
// and the team's average hours of this week.
import { useMemo } from 'react';
import { CategoryChart, type ChartSeries } from '../../shared/charts/CategoryChart';
import { chartTones } from '../../shared/charts/chart-tones';
import type { TeamHoursPoint } from '../kit/records';
import type { EmployeeRecord } from '../kit/types';
import { type ProductivityBar, productivityBars, teamHoursAxisMax } from './overview-grid';

// The axis's top is the highest value plus 2, often a fraction: one decimal is enough.
const hoursTick = (value: number) => String(Math.round(value * 10) / 10);

const productivitySeries: ChartSeries<ProductivityBar>[] = [
  { key: 'productivity', name: 'Productivity %', color: '#7A007E' },
  { key: 'focus', name: 'Focus Score', color: '#F39200' },
];
const hoursSeries: ChartSeries<TeamHoursPoint>[] = [{ key: 'hours', name: 'Avg Hours', color: '#F39200' }];
const percentAxis = [0, 100] as const;
// Every name, slanted so that twelve fit beside each other.
const slantedNames = { fontSize: 12, fontWeight: 700, angle: -30, height: 56 };

export interface OverviewChartsProps {
  tracked: EmployeeRecord[];
  teamHours: TeamHoursPoint[];
  isDarkMode: boolean;
}

export function OverviewCharts({ tracked, teamHours, isDarkMode }: OverviewChartsProps) {
  const tones = chartTones(isDarkMode);
  const bars = useMemo(() => productivityBars(tracked), [tracked]);
  const hoursAxis = useMemo(() => [0, teamHoursAxisMax(teamHours)] as const, [teamHours]);
  return (
    <div className="hr-chart-row">
      <section className="hr-card hr-chart-card" aria-label="Team Productivity Overview">
        <h3>Team Productivity Overview</h3>
        <CategoryChart
          label="Productivity and focus by employee"
          sizeKey="overview-productivity"
          height={260}
          kind="bars"
          rows={bars}
          category="name"
          series={productivitySeries}
          valueDomain={percentAxis}
          categoryTicks={slantedNames}
          tones={tones}
          legend
        />
      </section>
      <section className="hr-card hr-chart-card" aria-label="This Week — Team Hours">
        <h3>This Week — Team Hours</h3>
        {teamHours.length === 0 ? (
          <p className="hr-muted hr-chart-empty">No weekly hours data available yet.</p>
        ) : (
          <CategoryChart
            label="Average hours by day"
            sizeKey="overview-team-hours"
            height={260}
            kind="line"
            rows={teamHours}
            category="day"
            series={hoursSeries}
            valueDomain={hoursAxis}
            valueTickFormat={hoursTick}
            // Room at both ends for the first and last day's dots.
            categoryPadding={12}
            lineWidth={3}
            dotRadius={5}
            tones={tones}
          />
        )}
      </section>
    </div>
  );
}
