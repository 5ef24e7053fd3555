// The view "Daily Summary": the synchronised terminals, the synchronisation status and the
// daily presence with its corrections.
import { formatBiometricDateTime } from './biometric-text';
import { PresenceTable, type PresenceActions } from './PresenceTable';
import type { BiometricOverview, EmployeeTrackingDay } from './types';
import type { CheckoutEditor } from './use-presence';
import { filterSummaries } from './view-rules';
import type { BiometricDailySummary } from './types';

interface Props extends PresenceActions {
  overview: BiometricOverview | null;
  presence: {
    date: string;
    setDate(date: string): void;
    search: string;
    setSearch(search: string): void;
    summaries: BiometricDailySummary[];
    loading: boolean;
    error: string | null;
    editor: CheckoutEditor | null;
    trackingDays: Record<string, EmployeeTrackingDay>;
  };
  overviewDate: string;
  busy: boolean;
}

export function SummaryView({ overview, presence, overviewDate, busy, ...actions }: Props) {
  const devices = Array.isArray(overview?.devices) ? overview.devices : [];
  const settings = overview?.settings ?? {};
  const rows = filterSummaries(presence.summaries, presence.search);
  return (
    <>
      <div className="bio-two">
        <section className="bio-card" aria-label="Fingerprint Devices">
          <h3 className="bio-panel-title">Fingerprint Devices</h3>
          {devices.length === 0 ? (
            <p className="bio-empty">No devices synchronized yet.</p>
          ) : (
            <div className="bio-list">
              {devices.map((device, index) => (
                <div key={device.id ?? index} className="bio-item">
                  <div className="bio-row">
                    <strong>{device.alias || device.terminal_name || 'Fingerprint Device'}</strong>
                    <span className={device.state === 'Online' ? 'bio-emerald' : 'bio-rose'}>{device.state || 'Unknown'}</span>
                  </div>
                  <div className="bio-small">
                    {device.serial_number} · {device.ip_address || 'No IP'}
                  </div>
                  <div className="bio-small">Last activity: {formatBiometricDateTime(device.last_activity)}</div>
                </div>
              ))}
            </div>
          )}
        </section>
        <section className="bio-card" aria-label="Synchronization Status">
          <h3 className="bio-panel-title">Synchronization Status</h3>
          <div className="bio-list">
            <div className="bio-row">
              <span>Last synchronized</span>
              <strong>{formatBiometricDateTime(settings.last_synced_at)}</strong>
            </div>
            <div className="bio-row">
              <span>Automatic synchronization</span>
              {settings.auto_sync_enabled ? <strong className="bio-emerald">Every {settings.sync_interval_minutes} min</strong> : <strong>Disabled</strong>}
            </div>
            <div className="bio-row">
              <span>Data usage</span>
              <strong>Biometric presence only</strong>
            </div>
          </div>
        </section>
      </div>
      <section className="bio-card" aria-label="Daily Biometric Presence">
        <div className="bio-row">
          <div>
            <h3 className="bio-panel-title">Daily Biometric Presence</h3>
            <p className="bio-line">Search by employee name, code, or email.</p>
          </div>
          <div className="bio-actions">
            <input className="bio-search" type="search" placeholder="Search employee" aria-label="Search employee" value={presence.search} onChange={(e) => presence.setSearch(e.target.value)} />
            <input type="date" title="Date" aria-label="Date" value={presence.date} onChange={(e) => e.target.value && presence.setDate(e.target.value)} />
            {presence.loading && <span>Loading…</span>}
            {presence.error && <span className="bio-rose">{presence.error}</span>}
          </div>
        </div>
        <PresenceTable
          rows={rows}
          searching={presence.search.trim() !== ''}
          editor={presence.editor}
          busy={busy}
          overviewDate={overviewDate}
          trackingDays={presence.trackingDays}
          {...actions}
        />
      </section>
    </>
  );
}
