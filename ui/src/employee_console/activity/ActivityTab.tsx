// The App Activity tab: every segment of the day, newest first, the open one marked live.
import { AppBadge } from '../kit/AppBadge';
import { LiveDot } from '../kit/ClockText';
import { formatDuration } from '../kit/console-format';
import type { ActivityRow } from './activity-segments';

export function ActivityTab({ rows }: { rows: ActivityRow[] }) {
  if (rows.length === 0) {
    return (
      <div className="ec-empty">
        <strong>No activity recorded yet</strong>
        Start tracking to log app usage
      </div>
    );
  }
  return (
    <div className="ec-scroll">
      <table className="ec-table">
        <thead>
          <tr>
            <th>#</th>
            <th>Application</th>
            <th className="ec-narrow-hide">Window Title</th>
            <th>Started</th>
            <th>Duration</th>
          </tr>
        </thead>
        <tbody>
          {rows.map((row, index) => {
            const open = row.endedAtMs === null;
            return (
              <tr key={row.id} className={open ? 'ec-open-row' : undefined}>
                <td>{rows.length - index}</td>
                <td>
                  <span className="ec-app">
                    <AppBadge name={row.app} />
                    {row.app}
                    {open && (
                      <span className="ec-small">
                        <LiveDot live /> Live
                      </span>
                    )}
                  </span>
                </td>
                <td className="ec-narrow-hide" title={row.title}>
                  {row.title || '—'}
                </td>
                <td>{row.startedAt}</td>
                <td>
                  <span className={open ? 'ec-duration-live' : undefined}>
                    {formatDuration(open ? 0 : row.durationSeconds)}
                  </span>
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
