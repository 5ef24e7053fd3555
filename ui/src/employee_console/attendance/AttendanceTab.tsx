// The Attendance tab: one day's status, times, tracking and manual sessions and fingerprint
// punches, with a shortcut to request manual hours for a past day with missing time.
import type { ReactNode } from 'react';
import { addDaysToDateKey, formatClockTime, toDateKey } from '../../shared/time';
import { verifyTypeLabel } from '../../shared/verify-type';
import { formatDuration } from '../kit/console-format';
import { type AttendanceDay, offersManualHours, plural } from './attendance-day';

export interface AttendanceTabProps {
  date: string;
  onDate: (date: string) => void;
  day: AttendanceDay | null;
  loading: boolean;
  error: string | null;
  onRetry: () => void;
  onRequestManualHours: (date: string) => void;
}

const statusTag: Record<string, string> = {
  Present: 'ec-tag-green',
  Manual: 'ec-tag-violet',
  Leave: 'ec-tag-blue',
  Absent: 'ec-tag-rose',
};
const stateTag: Record<string, string> = { Tracking: 'ec-tag-green', Manual: 'ec-tag-violet' };

function punchTime(value: string): string {
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? value || '—' : formatClockTime(date, { includeSeconds: false });
}

export function AttendanceTab(props: AttendanceTabProps) {
  const today = toDateKey(new Date());
  const { day } = props;
  return (
    <div>
      <h3>My Attendance</h3>
      <p className="ec-muted">Review each tracking session recorded for a specific day.</p>
      <div className="ec-row" style={{ display: 'flex', gap: 8, marginBottom: 12 }}>
        <button type="button" className="ec-ghost" aria-label="Previous attendance day" onClick={() => props.onDate(addDaysToDateKey(props.date, -1))}>
          ‹
        </button>
        <input
          type="date"
          aria-label="Attendance date"
          max={today}
          value={props.date}
          onChange={(e) => e.target.value && props.onDate(e.target.value)}
        />
        <button
          type="button"
          className="ec-ghost"
          aria-label="Next attendance day"
          disabled={props.date >= today}
          onClick={() => props.onDate(addDaysToDateKey(props.date, 1))}
        >
          ›
        </button>
        <button type="button" className="ec-ghost" onClick={() => props.onDate(today)}>
          Today
        </button>
      </div>
      {props.error && (
        <div className="ec-error" role="alert">
          {props.error}{' '}
          <button type="button" className="ec-ghost" onClick={props.onRetry}>
            Retry
          </button>
        </div>
      )}
      {props.loading && !day && <div className="ec-spinner" role="progressbar" aria-label="Loading attendance" />}
      {!day && !props.error && !props.loading && <p className="ec-empty">Select a date to view attendance.</p>}
      {day && <DayView day={day} date={props.date} today={today} onRequest={props.onRequestManualHours} />}
    </div>
  );
}

function DayView({ day, date, today, onRequest }: { day: AttendanceDay; date: string; today: string; onRequest: (date: string) => void }) {
  const tiles: Array<[string, ReactNode]> = [
    [
      'Status',
      <>
        <span className={`ec-tag ${statusTag[day.status ?? ''] ?? 'ec-tag-neutral'}`}>{day.status ?? 'No Status'}</span>
        {day.statusNote && <div className="ec-small ec-muted">{day.statusNote}</div>}
      </>,
    ],
    ['First Start', day.firstStart ?? '—'],
    ['Last Stop', day.lastStop ?? '—'],
    ['Worked', formatDuration(day.totalWorkedSeconds)],
    ['Missing', <span className={day.missingSeconds > 0 ? 'ec-red' : undefined}>{formatDuration(day.missingSeconds)}</span>],
  ];
  return (
    <>
      <div className="ec-status-tiles">
        {tiles.map(([title, value]) => (
          <div key={title} className="ec-tile-box" aria-label={title}>
            <div className="ec-small ec-muted">{title}</div>
            <div style={{ fontWeight: 700, marginTop: 4 }}>{value}</div>
          </div>
        ))}
      </div>
      <div style={{ display: 'flex', justifyContent: 'space-between', alignItems: 'center' }}>
        <h3>
          Tracking Sessions <span className="ec-muted ec-small">{day.date} · {plural(day.sessions.length, 'session', 's')}</span>
        </h3>
        {offersManualHours(day, date, today) && (
          <button type="button" className="ec-primary" onClick={() => onRequest(date)}>
            Request Manual Hours
          </button>
        )}
      </div>
      {day.sessions.length === 0 ? (
        <p className="ec-muted">No tracked or approved manual sessions for this date.</p>
      ) : (
        <table className="ec-table" aria-label="Tracking Sessions">
          <thead>
            <tr><th>#</th><th>Start Track</th><th>Stop Track</th><th>Duration</th><th>Source</th><th>Status</th></tr>
          </thead>
          <tbody>
            {day.sessions.map((s, i) => (
              <tr key={`${s.id}-${i}`}>
                <td>{i + 1}</td>
                <td>{s.startTime ?? '—'}</td>
                <td>{s.stopTime ?? (s.state === 'Tracking' ? 'Active' : '—')}</td>
                <td>{formatDuration(s.durationSeconds)}</td>
                <td>{s.source}</td>
                <td><span className={`ec-tag ${stateTag[s.state] ?? 'ec-tag-neutral'}`}>{s.state}</span></td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
      <h3 style={{ marginTop: 16 }}>
        Fingerprint Punches <span className="ec-muted ec-small">{day.date} · {plural(day.biometricPunches.length, 'punch', 'es')}</span>
      </h3>
      {day.biometricPunches.length === 0 ? (
        <p className="ec-muted">No fingerprint punches recorded for this date.</p>
      ) : (
        <table className="ec-table" aria-label="Fingerprint Punches">
          <thead>
            <tr><th>#</th><th>Punch Time</th><th>State</th><th>Verification</th><th>Terminal</th></tr>
          </thead>
          <tbody>
            {day.biometricPunches.map((p, i) => (
              <tr key={`${p.id}-${i}`}>
                <td>{i + 1}</td>
                <td>{punchTime(p.punchTime)}</td>
                <td>{p.state === null || p.state === undefined ? '' : String(p.state)}</td>
                <td>{verifyTypeLabel(p.verifyType as string | number | null | undefined)}</td>
                <td>{p.terminalAlias || p.terminalSn || '—'}</td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </>
  );
}
