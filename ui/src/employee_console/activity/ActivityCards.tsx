// The right column's Active Application and Top Apps Today cards.
import { AppBadge } from '../kit/AppBadge';
import { appBadgeColors, formatDuration } from '../kit/console-format';
import { type ActivityRow, topApps } from './activity-segments';

export function ActiveAppCard({ text }: { text: string }) {
  const app = text.split(' – ')[0];
  return (
    <section className="ec-card" aria-label="Active Application">
      <h3>Active Application</h3>
      {text ? (
        <span className="ec-app ec-mono">
          <AppBadge name={app} />
          {text}
        </span>
      ) : (
        <span className="ec-muted">Scanning…</span>
      )}
    </section>
  );
}

export function TopAppsCard({ rows }: { rows: ActivityRow[] }) {
  if (rows.length === 0) return null;
  return (
    <section className="ec-card" aria-label="Top Apps Today">
      <h3>Top Apps Today</h3>
      {topApps(rows).map((item) => (
        <div key={item.app} className="ec-top-app">
          <AppBadge name={item.app} />
          <span>{item.app}</span>
          <span className="ec-small ec-muted">{formatDuration(item.seconds)}</span>
          <div className="ec-meter">
            <div style={{ width: `${item.share * 100}%`, background: appBadgeColors(item.app).text }} />
          </div>
        </div>
      ))}
    </section>
  );
}
