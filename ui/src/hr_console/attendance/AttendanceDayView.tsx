// One attendance day: the five figures, the tracking sessions and the fingerprint punches.
import type { AttendanceDay } from '../../shared/attendance-records';
import { formatHoursMinutes } from '../../shared/hr-text';
import { verifyTypeLabel } from '../../shared/verify-type';
import { punchCountText, punchTimeText, sessionStateTone, statusTone, stopTrackText, terminalText } from './attendance-view';

export function AttendanceDayView({ day }: { day: AttendanceDay }) {
  const heading = `${day.employeeName} · ${day.date}`;
  return (
    <>
      <dl className="hr-attendance-figures">
        <div className="hr-card">
          <dt className="hr-label">Daily Status</dt>
          <dd>
            <span className={`hr-chip hr-chip-${statusTone(day.status)}`}>{day.status ?? 'No Status'}</span>
            {day.statusNote && <p className="hr-muted hr-small">{day.statusNote}</p>}
          </dd>
        </div>
        <div className="hr-card">
          <dt className="hr-label">First Start</dt>
          <dd className="hr-strong">{day.firstStart || '—'}</dd>
        </div>
        <div className="hr-card">
          <dt className="hr-label">Last Stop</dt>
          <dd className="hr-strong">{day.lastStop || '—'}</dd>
        </div>
        <div className="hr-card">
          <dt className="hr-label">Total Worked</dt>
          <dd className="hr-strong hr-mono">{formatHoursMinutes(day.totalWorkedSeconds)}</dd>
        </div>
        <div className="hr-card">
          <dt className="hr-label">Missing</dt>
          <dd className={day.missingSeconds > 0 ? 'hr-strong hr-mono hr-tone-rose' : 'hr-strong hr-mono'}>
            {formatHoursMinutes(day.missingSeconds)}
          </dd>
        </div>
      </dl>

      <section className="hr-card" aria-label="Tracking Sessions">
        <h3>Tracking Sessions</h3>
        <p className="hr-muted">{heading}</p>
        {day.sessions.length === 0 ? (
          <p className="hr-muted">No tracked or approved manual sessions for this date.</p>
        ) : (
          <table className="hr-table">
            <thead>
              <tr>
                {['#', 'Start Track', 'Stop Track', 'Duration', 'Source', 'Status'].map((title) => (
                  <th key={title}>{title}</th>
                ))}
              </tr>
            </thead>
            <tbody>
              {day.sessions.map((session, index) => (
                <tr key={`${session.id}-${index}`}>
                  <td>{index + 1}</td>
                  <td>{session.startTime || '—'}</td>
                  <td>{stopTrackText(session)}</td>
                  <td className="hr-mono">{formatHoursMinutes(session.durationSeconds)}</td>
                  <td>{session.source}</td>
                  <td>
                    <span className={`hr-chip hr-chip-${sessionStateTone(session.state)}`}>{session.state}</span>
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </section>

      <section className="hr-card" aria-label="Fingerprint Punches">
        <h3>Fingerprint Punches</h3>
        <p className="hr-muted">{`${heading} · ${punchCountText(day.biometricPunches.length)}`}</p>
        {day.biometricPunches.length === 0 ? (
          <p className="hr-muted">No fingerprint punches recorded for this date.</p>
        ) : (
          <table className="hr-table">
            <thead>
              <tr>
                {['#', 'Punch Time', 'State', 'Verification', 'Terminal'].map((title) => (
                  <th key={title}>{title}</th>
                ))}
              </tr>
            </thead>
            <tbody>
              {day.biometricPunches.map((punch, index) => (
                <tr key={`${punch.id}-${index}`}>
                  <td>{index + 1}</td>
                  <td>{punchTimeText(punch)}</td>
                  <td>{punch.state === null || punch.state === undefined ? '' : String(punch.state)}</td>
                  <td>{verifyTypeLabel(punch.verifyType as string | number | null | undefined)}</td>
                  <td>{terminalText(punch)}</td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </section>
    </>
  );
}
