// The view "Diagnostics": the module's log, newest first.
import { formatBiometricDateTime } from './biometric-text';
import type { DiagnosticEntry } from './types';

const stageTone = { success: 'bio-emerald', error: 'bio-rose', info: 'bio-blue' } as const;

export function DiagnosticsView({ entries, onClear }: { entries: DiagnosticEntry[]; onClear(): void }) {
  return (
    <section className="bio-card" aria-label="Biometric Diagnostics">
      <div className="bio-row">
        <div>
          <h3 className="bio-panel-title">Biometric Diagnostics</h3>
          <p className="bio-line">No passwords, bearer tokens, or ZKBioTime API tokens are recorded here.</p>
        </div>
        <button type="button" className="bio-button bio-button--ghost" onClick={onClear}>
          Clear Messages
        </button>
      </div>
      {entries.length === 0 ? (
        <p className="bio-empty">No diagnostic messages recorded.</p>
      ) : (
        <ul className="bio-log" aria-label="Diagnostic messages" tabIndex={0} style={{ listStyle: 'none', padding: 0 }}>
          {entries.map((entry) => (
            <li key={entry.id} className="bio-item">
              <div className="bio-row">
                <strong className={stageTone[entry.status] ?? 'bio-blue'}>{entry.stage}</strong>
                <span className="bio-small">{formatBiometricDateTime(entry.timestamp)}</span>
              </div>
              <p className="bio-log-message">{entry.message}</p>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
