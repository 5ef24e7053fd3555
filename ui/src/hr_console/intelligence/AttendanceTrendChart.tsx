// "Attendance Trend — Worked vs Missing Hours" of the selected employee, by week, month or year.
import { Bar, BarChart, CartesianGrid, Legend, ResponsiveContainer, Tooltip, XAxis, YAxis } from 'recharts';
import { ChoiceButtons } from '../kit/ChoiceButtons';
import { useChartSize } from '../kit/chart-size';
import { barTopRadius, chartStyle, gridDash } from '../kit/chart-style';
import { trendPeriods } from './app-activity';
import type { IntelligenceState } from './use-intelligence-tab';

export function AttendanceTrendChart({ intelligence, isDarkMode }: { intelligence: IntelligenceState; isDarkMode: boolean }) {
  const style = chartStyle(isDarkMode);
  const size = useChartSize('attendance-trend');
  return (
    <section className="hr-card hr-chart-card" aria-label="Attendance Trend">
      <div className="hr-section-head">
        <h3>Attendance Trend — Worked vs Missing Hours</h3>
        <ChoiceButtons
          label="Trend period"
          choices={trendPeriods.map((p) => [p, p] as const)}
          value={intelligence.trendPeriod}
          onChange={intelligence.setTrendPeriod}
        />
      </div>
      {intelligence.trend.length === 0 ? (
        <p className="hr-muted hr-chart-empty">No attendance data available for this period.</p>
      ) : (
        <ResponsiveContainer width="100%" height={280} {...size}>
          <BarChart data={intelligence.trend} barCategoryGap="20%">
            <CartesianGrid strokeDasharray={gridDash} stroke={style.grid} />
            <XAxis dataKey="name" stroke={style.axis} tick={{ fontSize: 11, fontWeight: 700 }} />
            <YAxis stroke={style.axis} tick={{ fontSize: 11 }} />
            <Tooltip contentStyle={style.tooltip} />
            <Legend wrapperStyle={style.legend} formatter={(name) => <span style={{ color: style.legendText }}>{name}</span>} />
            <Bar dataKey="worked" name="Worked (h)" fill="#7A007E" radius={barTopRadius} isAnimationActive={false} />
            <Bar dataKey="missing" name="Missing (h)" fill="#F59E0B" radius={barTopRadius} isAnimationActive={false} />
          </BarChart>
        </ResponsiveContainer>
      )}
    </section>
  );
}
