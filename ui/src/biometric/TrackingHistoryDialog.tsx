// "Tracking History": the desktop tracking sessions of one employee on the overview date.
import { formatHoursMinutes } from '../shared/hr-text';
import { formatBiometricTime } from './biometric-text';
import { Dialog, DialogHead } from './Dialog';
import type { EmployeeTrackingDay } from './types';
import { trackingHistory } from './view-rules';

interface Props {
  name: string;
  date: string;
  day: EmployeeTrackingDay | undefined;
  onClose(): void;
}

export function TrackingHistoryDialog({ name, date, day, onClose }: Props) {
  const { sessions, totalSeconds, lastStopped } = trackingHistory(day);
  return (
    <Dialog title="Tracking History" onClose={onClose}>
      <DialogHead badge={<span className="bio-alert">!</span>} title="Tracking History" line={`${name} · ${date}`} onClose={onClose} />
      <div className="bio-note bio-item--red">
        Activity tracking is not currently active for this employee.
        {lastStopped && ` It last stopped at ${formatBiometricTime(lastStopped.check_out)}.`}
      </div>
      <div className="bio-two" style={{ margin: '12px 0' }}>
        <div className="bio-item" role="group" aria-label="Sessions">
          <div className="bio-figure-label">Sessions</div>
          <div className="bio-figure-value">{sessions.length}</div>
        </div>
        <div className="bio-item" role="group" aria-label="Total tracked">
          <div className="bio-figure-label">Total tracked</div>
          <div className="bio-figure-value">{formatHoursMinutes(totalSeconds)}</div>
        </div>
      </div>
      {sessions.length === 0 ? (
        <p className="bio-empty">No tracking sessions recorded for this employee on this date.</p>
      ) : (
        <div className="bio-list">
          {sessions.map((session, index) => (
            <div key={session.id} className="bio-item">
              <div className="bio-row">
                <strong>Session {index + 1}</strong>
                <span className={`bio-badge ${session.is_active ? 'bio-badge--emerald' : 'bio-badge--slate'}`}>
                  {session.is_active ? 'Still Tracking' : 'Stopped'}
                </span>
              </div>
              <div className="bio-row bio-small">
                <span>Start Track {formatBiometricTime(session.check_in)}</span>
                <span>
                  Stop Track {session.is_active ? <span className="bio-emerald">Active now</span> : formatBiometricTime(session.check_out)}
                </span>
                <span>Duration {formatHoursMinutes(session.total_seconds)}</span>
              </div>
            </div>
          ))}
        </div>
      )}
    </Dialog>
  );
}
