// Shown while the system's time zone is not the organisation's: attendance is kept in that zone.
import { requiredTimeZone } from '../shared/time';

export interface TimezoneGateProps {
  timeZone: string;
  onRefresh: () => void;
}

export function TimezoneGate({ timeZone, onRefresh }: TimezoneGateProps) {
  return (
    <main className="vz-gate">
      <section className="vz-gate-card" aria-labelledby="vz-zone-title">
        <div className="vz-badge-amber" aria-hidden="true">
          !
        </div>
        <h1 id="vz-zone-title">Timezone Update Required</h1>
        <p>Set this PC to Sri Lanka Standard Time before starting Veraro Zuzova.</p>
        <dl className="vz-zone-rows">
          <div>
            <dt>Current timezone</dt>
            <dd className="vz-mono vz-amber">{timeZone}</dd>
          </div>
          <div>
            <dt>Required timezone</dt>
            <dd className="vz-mono vz-green">{requiredTimeZone}</dd>
          </div>
        </dl>
        <p className="vz-muted">
          Attendance can only start when the device timezone is set to Sri Lanka Standard Time. After changing the PC
          timezone, click refresh to continue.
        </p>
        <button type="button" className="vz-primary vz-wide" onClick={onRefresh}>
          Refresh Timezone
        </button>
      </section>
    </main>
  );
}
