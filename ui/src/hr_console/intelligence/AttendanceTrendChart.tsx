// "Attendance Trend — Worked vs Missing Hours" of the selected employee, by week, month or year.
import { CategoryChart, type ChartSeries } from '../../shared/charts/CategoryChart';
import { chartTones } from '../../shared/charts/chart-tones';
import { ChoiceButtons } from '../kit/ChoiceButtons';
import { type AttendanceTrendPoint, trendPeriods } from './app-activity';
import type { IntelligenceState } from './use-intelligence-tab';

const trendSeries: ChartSeries<AttendanceTrendPoint>[] = [
  { key: 'worked', name: 'Worked (h)', color: '#7A007E' },
  { key: 'missing', name: 'Missing (h)', color: '#F59E0B' },
];
const boldNames = { fontSize: 11, fontWeight: 700 };

export function AttendanceTrendChart({ intelligence, isDarkMode }: { intelligence: IntelligenceState; isDarkMode: boolean }) {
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
        <CategoryChart
          label="Worked and missing hours"
          sizeKey="attendance-trend"
          height={280}
          kind="bars"
          rows={intelligence.trend}
          category="name"
          series={trendSeries}
          categoryGap={0.2}
          categoryTicks={boldNames}
          valueTickSize={11}
          tones={chartTones(isDarkMode)}
          legend
        />
      )}
    </section>
  );
}
