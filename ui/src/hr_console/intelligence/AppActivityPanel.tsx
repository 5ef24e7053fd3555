// "App Activity": the day picker, the recorded total and one row per application and window of
// the selected employee's day.
import { formatHoursMinutes } from '../../shared/hr-text';
import { toDateKey } from '../../shared/time';
import { DatePicker } from '../kit/DatePicker';
import { ErrorBanner } from '../kit/Feedback';
import { appActivityRows } from './app-activity';
import type { IntelligenceState } from './use-intelligence-tab';

export function AppActivityPanel({ intelligence, isDarkMode }: { intelligence: IntelligenceState; isDarkMode: boolean }) {
  const { activity, activityDay } = intelligence;
  const rows = activity ? appActivityRows(activity) : [];
  return (
    <section className="hr-card hr-app-activity" aria-label="App Activity">
      <div className="hr-section-head">
        <div>
          <h3>App Activity</h3>
          <p className="hr-muted">Application usage for the selected employee and day.</p>
        </div>
        <div className="hr-app-activity-day">
          <DatePicker
            value={activityDay}
            onChange={intelligence.setActivityDay}
            max={toDateKey(new Date())}
            placeholder="Select activity day"
            isDarkMode={isDarkMode}
          />
        </div>
        <div className="hr-app-activity-total">
          <span className="hr-label">Recorded Activity</span>
          <span className="hr-mono hr-strong">{formatHoursMinutes(activity?.total_seconds ?? 0)}</span>
        </div>
      </div>
      {intelligence.activityError ? (
        <ErrorBanner message={intelligence.activityError} onRetry={intelligence.retryActivity} />
      ) : intelligence.activityLoading ? (
        <p className="hr-muted">Loading app activity...</p>
      ) : rows.length === 0 ? (
        <div className="hr-empty-inline">
          <p className="hr-strong">No app activity recorded</p>
          <p className="hr-muted">{`There is no application activity for ${activityDay}.`}</p>
        </div>
      ) : (
        <ul className="hr-app-activity-list" aria-label="Applications">
          {rows.map((row, index) => (
            <li key={index} className="hr-app-activity-row">
              <div className="hr-app-activity-text">
                <p>
                  <span className="hr-strong">{row.appName}</span>
                  {row.idle && <span className="hr-chip hr-chip-amber">Idle</span>}
                </p>
                <p className="hr-muted">{row.windowTitle}</p>
                <p className="hr-muted hr-small">{row.timeRange}</p>
              </div>
              <div className="hr-app-activity-figures">
                <span className="hr-mono">{row.duration}</span>
                <span className="hr-strong">{`${row.share}%`}</span>
              </div>
              <div className={row.idle ? 'hr-bar hr-bar-amber hr-app-activity-bar' : 'hr-bar hr-app-activity-bar'} aria-hidden="true">
                <span style={{ width: `${Math.min(100, row.barPercent)}%` }} />
              </div>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
