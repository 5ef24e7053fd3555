// The Analytics tab: worked hours per day or month over the chosen period, as a bar chart.
import { useEffect, useState } from 'react';
import { CategoryChart, type ChartSeries } from '../../shared/charts/CategoryChart';
import { chartTones } from '../../shared/charts/chart-tones';
import { consoleApi } from '../kit/console-api';
import { replyJson } from '../kit/console-deps';
import { type ChartPeriod, type WorkedHoursPoint, fillWorkedHours, totalHours } from './worked-hours';

const periods: ChartPeriod[] = ['day', 'week', 'month', 'year'];
const workedSeries: ChartSeries<WorkedHoursPoint>[] = [{ key: 'hours', name: 'Worked Hours', color: '#7A007E' }];
const boldNames = { fontSize: 11, fontWeight: 700 };
const tooltipEntry = (value: number): [string, string] => [`${value} hours`, 'Worked'];

export interface AnalyticsTabProps {
  token: string;
  darkMode: boolean;
  period: ChartPeriod;
  onPeriod: (period: ChartPeriod) => void;
}

export function AnalyticsTab({ token, darkMode, period, onPeriod }: AnalyticsTabProps) {
  const [points, setPoints] = useState<WorkedHoursPoint[]>([]);
  const [loading, setLoading] = useState(false);

  useEffect(() => {
    if (!token) return;
    let gone = false;
    setLoading(true);
    (async () => {
      let next: WorkedHoursPoint[] = [];
      try {
        const response = await consoleApi.workedHours(token, period);
        if (response.ok) {
          const rows = await replyJson(response);
          next = fillWorkedHours(period, Array.isArray(rows) ? rows : []);
        } else {
          console.error('Failed to fetch analytics data:', response.status);
        }
      } catch (error) {
        console.error('Error fetching analytics data:', error);
      }
      if (!gone) {
        setPoints(next);
        setLoading(false);
      }
    })();
    return () => {
      gone = true;
    };
  }, [token, period]);

  return (
    <div>
      <div style={{ display: 'flex', justifyContent: 'space-between', alignItems: 'center', marginBottom: 12 }}>
        <h3>Worked Hours Overview</h3>
        <div style={{ display: 'flex', gap: 6 }}>
          {periods.map((p) => (
            <button
              key={p}
              type="button"
              className={`ec-ghost ${p === period ? 'ec-chosen' : ''}`}
              aria-pressed={p === period}
              onClick={() => onPeriod(p)}
            >
              {p.toUpperCase()}
            </button>
          ))}
        </div>
      </div>
      {loading ? (
        <div style={{ height: 256 }}>
          <div className="ec-spinner" role="progressbar" aria-label="Loading chart" />
        </div>
      ) : (
        <CategoryChart
          label="Worked hours chart"
          sizeKey="employee-worked-hours"
          height={256}
          kind="bars"
          rows={points}
          category="name"
          series={workedSeries}
          categoryTicks={boldNames}
          valueTickSize={11}
          tooltipEntry={tooltipEntry}
          tones={chartTones(darkMode)}
          legend
        />
      )}
      <div style={{ marginTop: 10 }}>
        <span className="ec-muted">Total Worked (selected period)</span>{' '}
        <strong aria-label="Total worked">{totalHours(points)} hours</strong>
      </div>
    </div>
  );
}
