// The Overview tab's two charts: productivity and focus of the first twelve tracked employees,
// and the team's average hours of this week. They draw at once, without animation.
import { Bar, BarChart, CartesianGrid, Legend, Line, LineChart, ResponsiveContainer, Tooltip, XAxis, YAxis } from 'recharts';
import { useChartSize } from '../kit/chart-size';
import { barTopRadius, chartStyle, gridDash } from '../kit/chart-style';
import type { TeamHoursPoint } from '../kit/records';
import type { EmployeeRecord } from '../kit/types';
import { productivityBars, teamHoursAxisMax } from './overview-grid';

// The axis's top is the highest value plus 2, often a fraction: one decimal is enough.
const hoursTick = (value: number) => String(Math.round(value * 10) / 10);

export interface OverviewChartsProps {
  tracked: EmployeeRecord[];
  teamHours: TeamHoursPoint[];
  isDarkMode: boolean;
}

export function OverviewCharts({ tracked, teamHours, isDarkMode }: OverviewChartsProps) {
  const style = chartStyle(isDarkMode);
  const productivitySize = useChartSize('overview-productivity');
  const hoursSize = useChartSize('overview-team-hours');
  return (
    <div className="hr-chart-row">
      <section className="hr-card hr-chart-card" aria-label="Team Productivity Overview">
        <h3>Team Productivity Overview</h3>
        <ResponsiveContainer width="100%" height={260} {...productivitySize}>
          <BarChart data={productivityBars(tracked)}>
            <CartesianGrid strokeDasharray={gridDash} stroke={style.grid} />
            {/* Every name, slanted so that twelve fit beside each other. */}
            <XAxis dataKey="name" stroke={style.axis} tick={{ fontSize: 12, fontWeight: 700 }} interval={0} angle={-30} textAnchor="end" height={56} />
            <YAxis domain={[0, 100]} stroke={style.axis} />
            <Tooltip contentStyle={style.tooltip} />
            <Legend wrapperStyle={style.legend} formatter={(name) => <span style={{ color: style.legendText }}>{name}</span>} />
            <Bar dataKey="productivity" name="Productivity %" fill="#7A007E" radius={barTopRadius} isAnimationActive={false} />
            <Bar dataKey="focus" name="Focus Score" fill="#F39200" radius={barTopRadius} isAnimationActive={false} />
          </BarChart>
        </ResponsiveContainer>
      </section>
      <section className="hr-card hr-chart-card" aria-label="This Week — Team Hours">
        <h3>This Week — Team Hours</h3>
        {teamHours.length === 0 ? (
          <p className="hr-muted hr-chart-empty">No weekly hours data available yet.</p>
        ) : (
          <ResponsiveContainer width="100%" height={260} {...hoursSize}>
            <LineChart data={teamHours}>
              <CartesianGrid strokeDasharray={gridDash} stroke={style.grid} />
              {/* Room at both ends for the first and last day's dots. */}
              <XAxis dataKey="day" stroke={style.axis} padding={{ left: 12, right: 12 }} />
              <YAxis domain={[0, teamHoursAxisMax(teamHours)]} stroke={style.axis} tickFormatter={hoursTick} />
              <Tooltip contentStyle={style.tooltip} />
              <Line type="monotone" dataKey="hours" name="Avg Hours" stroke="#F39200" strokeWidth={3} dot={{ r: 5, fill: '#F39200' }} isAnimationActive={false} />
            </LineChart>
          </ResponsiveContainer>
        )}
      </section>
    </div>
  );
}
