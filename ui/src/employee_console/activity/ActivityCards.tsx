// The right column's Active Application and Top Apps Today cards.
import { AppBadge } from '../kit/AppBadge';
import { appBadgeColors, formatDuration } from '../kit/console-format';
import { type Store, useStoreValue } from '../kit/store';
import type { ActivityView } from './activity-sampler';
import { topApps } from './activity-segments';

// Each card follows the part of the sampler's view it shows, and renders only when that changes.
export function ActiveAppCard({ activity }: { activity: Store<ActivityView> }) {
  const text = useStoreValue(activity, (v) => v.activeAppText);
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

export function TopAppsCard({ activity }: { activity: Store<ActivityView> }) {
  const rows = useStoreValue(activity, (v) => v.rows);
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
