// The Analytics tab: worked hours per day or month over the chosen period, as a bar chart.
import { useEffect, useState } from 'react';
import { Bar, BarChart, CartesianGrid, Legend, ResponsiveContainer, Tooltip, XAxis, YAxis } from 'recharts';
import { consoleApi } from '../kit/console-api';
import { replyJson } from '../kit/console-deps';
import { type ChartPeriod, type WorkedHoursPoint, fillWorkedHours, totalHours } from './worked-hours';

const periods: ChartPeriod[] = ['day', 'week', 'month', 'year'];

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

  const grid = darkMode ? '#334155' : '#e2e8f0';
  // Figures and names in the card's text tones, 4.5:1 or more on the card.
  const axis = darkMode ? '#94a3b8' : '#475569';
  const legendText = darkMode ? '#e2e8f0' : '#1e293b';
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
        <div style={{ height: 256 }} aria-label="Worked hours chart">
          <ResponsiveContainer width="100%" height={256}>
            <BarChart data={points}>
              <CartesianGrid strokeDasharray="3 3" stroke={grid} />
              <XAxis dataKey="name" stroke={axis} tick={{ fontSize: 11, fontWeight: 700 }} />
              <YAxis stroke={axis} tick={{ fontSize: 11 }} />
              <Tooltip
                contentStyle={{ background: darkMode ? '#1e293b' : '#fff', borderRadius: 12 }}
                formatter={(value) => [`${value} hours`, 'Worked']}
              />
              <Legend wrapperStyle={{ fontSize: 12, fontWeight: 700 }} formatter={(name) => <span style={{ color: legendText }}>{name}</span>} />
              <Bar dataKey="hours" name="Worked Hours" fill="#7A007E" radius={[6, 6, 0, 0]} />
            </BarChart>
          </ResponsiveContainer>
        </div>
      )}
      <div style={{ marginTop: 10 }}>
        <span className="ec-muted">Total Worked (selected period)</span>{' '}
        <strong aria-label="Total worked">{totalHours(points)} hours</strong>
      </div>
    </div>
  );
}
