// The view "Connection & Sync": the connector settings, the buttons that connect, trust and
// forget this computer, and the recent synchronisation runs.
import { capitalizeWords, formatBiometricDateTime, minutesLabel } from './biometric-text';
import { defaultTerminalServerUrl, syncIntervalChoices } from './settings-form';
import type { BiometricSettings, BiometricSyncRun, ConnectorSettingsForm, TerminalOption } from './types';
import { connectButtonLabel } from './view-rules';

interface Props {
  form: ConnectorSettingsForm;
  onForm(fields: Partial<ConnectorSettingsForm>): void;
  settings: BiometricSettings | null | undefined;
  departments: TerminalOption[];
  areas: TerminalOption[];
  trustThisComputer: boolean;
  onTrustThisComputer(value: boolean): void;
  connected: boolean;
  credentialStored: boolean;
  busy: boolean;
  onSave(): void;
  onConnect(): void;
  onForget(): void;
  runs: BiometricSyncRun[];
}

export function ConnectionView(props: Props) {
  const { form, onForm, settings, busy } = props;
  const noPassword = form.current_password === '';
  return (
    <div className="bio-two">
      <section className="bio-card bio-form" aria-label="ZKBioTime Connection">
        <h3 className="bio-panel-title">ZKBioTime Connection</h3>
        <p className="bio-line">
          The ZKBioTime token remains encrypted on the server. When this computer is trusted, only a separate device credential is stored in the system keyring for automatic reconnection.
        </p>
        <label className="bio-field">
          <span>Server URL</span>
          <input value={form.base_url} placeholder="http://192.168.1.10:81" onChange={(e) => onForm({ base_url: e.target.value })} />
        </label>
        <div className="bio-note bio-note--green">
          The HR desktop app contacts this address locally. Keep <strong>{defaultTerminalServerUrl}</strong> when ZKBioTime and Veraro Zuzova are installed on the same HR computer. No public port or VPN is required.
        </div>
        <label className="bio-field">
          <span>API Token</span>
          <input
            type="password"
            autoComplete="off"
            value={form.api_token}
            placeholder={settings?.api_token_configured ? 'Token configured — leave blank to keep it' : 'Paste ZKBioTime API token'}
            onChange={(e) => onForm({ api_token: e.target.value })}
          />
        </label>
        <div className="bio-note bio-note--blue">
          When HR adds a new employee in Veraro Zuzova, this HR computer automatically creates that employee on the fingerprint device. The device's first department and area are used automatically — the employee still needs to scan a fingerprint on the device itself to finish enrollment.
        </div>
        <div className="bio-two">
          <TerminalSelect label="Department for new employees" value={form.default_department_id} options={props.departments} onChange={(v) => onForm({ default_department_id: v })} />
          <TerminalSelect label="Area for new employees" value={form.default_area_id} options={props.areas} onChange={(v) => onForm({ default_area_id: v })} />
        </div>
        {(props.departments.length > 0 || props.areas.length > 0) && (
          <p className="bio-small">Loaded from the fingerprint device. Pick the ones your employees should belong to instead of relying on auto-detect.</p>
        )}
        <div className="bio-two">
          <label className="bio-field">
            <span>Sync interval</span>
            <select value={String(form.sync_interval_minutes)} onChange={(e) => onForm({ sync_interval_minutes: Number(e.target.value) })}>
              {!syncIntervalChoices.includes(form.sync_interval_minutes as (typeof syncIntervalChoices)[number]) && (
                <option value={String(form.sync_interval_minutes)}>{minutesLabel(form.sync_interval_minutes)}</option>
              )}
              {syncIntervalChoices.map((n) => (
                <option key={n} value={String(n)}>
                  {minutesLabel(n)}
                </option>
              ))}
            </select>
          </label>
          <label className="bio-field">
            <span>Page size</span>
            <input type="number" min={10} max={500} value={form.page_size === 0 ? '' : String(form.page_size)} onChange={(e) => onForm({ page_size: e.target.value === '' ? 0 : Number(e.target.value) })} />
          </label>
        </div>
        <div className="bio-checks">
          <label><input type="checkbox" checked={form.is_enabled} onChange={(e) => onForm({ is_enabled: e.target.checked })} /> Enable connector</label>
          <label><input type="checkbox" checked={form.auto_sync_enabled} onChange={(e) => onForm({ auto_sync_enabled: e.target.checked })} /> Automatic sync</label>
          <label><input type="checkbox" checked={form.verify_ssl} onChange={(e) => onForm({ verify_ssl: e.target.checked })} /> Verify HTTPS certificate</label>
        </div>
        <label className="bio-note bio-note--green bio-trust">
          <input type="checkbox" aria-label="Always connect on this HR computer" checked={props.trustThisComputer} onChange={(e) => props.onTrustThisComputer(e.target.checked)} />
          <span>
            <strong>Always connect on this HR computer</strong>
            <br />
            Reconnect and resume automatic synchronization whenever Veraro Zuzova starts. Changing the URL or API token requires authorization again.
          </span>
        </label>
        <label className="bio-field">
          <span>Current HR password</span>
          <input type="password" autoComplete="current-password" value={form.current_password} placeholder="Required to save settings or authorize this computer" onChange={(e) => onForm({ current_password: e.target.value })} />
        </label>
        <div className="bio-actions">
          <button type="button" className="bio-button bio-button--ghost" disabled={busy || noPassword} onClick={props.onSave}>
            Save Settings
          </button>
          <button type="button" className="bio-button bio-button--primary" disabled={busy || !settings?.configured || noPassword} onClick={props.onConnect}>
            {connectButtonLabel(props.connected, props.trustThisComputer)}
          </button>
          {props.credentialStored && (
            <button type="button" className="bio-button bio-button--danger" disabled={busy} onClick={props.onForget}>
              Forget This Computer
            </button>
          )}
        </div>
      </section>
      <SyncRuns runs={props.runs} />
    </div>
  );
}

function TerminalSelect({ label, value, options, onChange }: { label: string; value: string; options: TerminalOption[]; onChange(value: string): void }) {
  return (
    <label className="bio-field">
      <span>{label}</span>
      <select value={value} onChange={(e) => onChange(e.target.value)}>
        <option value="">Auto-detect</option>
        {value && !options.some((o) => o.id === value) && <option value={value}>{value}</option>}
        {options.map((option) => (
          <option key={option.id} value={option.id}>
            {option.name}
          </option>
        ))}
      </select>
    </label>
  );
}

const runTone = (status: string | null | undefined) => (status === 'success' ? 'bio-emerald' : status === 'failed' ? 'bio-rose' : 'bio-amber');

function SyncRuns({ runs }: { runs: BiometricSyncRun[] }) {
  return (
    <section className="bio-card" aria-label="Recent Sync Runs">
      <h3 className="bio-panel-title">Recent Sync Runs</h3>
      {runs.length === 0 ? (
        <p className="bio-empty">No synchronization has run yet.</p>
      ) : (
        <div className="bio-list">
          {runs.map((run, index) => (
            <div key={run.id ?? index} className="bio-item">
              <div className="bio-row">
                <strong>{capitalizeWords(`${run.trigger ?? ''} synchronization`)}</strong>
                <span className={runTone(run.status)} style={{ textTransform: 'uppercase' }}>{run.status}</span>
              </div>
              <div className="bio-small">{formatBiometricDateTime(run.started_at)}</div>
              <div className="bio-row bio-small">
                <span>Seen: {run.transactions_seen}</span>
                <span>Imported: {run.transactions_imported}</span>
                <span>Skipped: {run.transactions_skipped}</span>
              </div>
              {run.error_message && <div className="bio-rose">{run.error_message}</div>}
            </div>
          ))}
        </div>
      )}
    </section>
  );
}
