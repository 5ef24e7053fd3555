// "Edit History": HR's manual adjustments and the ignored punches of one code and date.
import { formatBiometricDateTime, formatBiometricTime } from './biometric-text';
import { Dialog, DialogHead } from './Dialog';
import type { BiometricEditHistory } from './types';
import type { EditHistoryTarget } from './use-edit-history';
import { deviceRecordText } from './view-rules';

interface Props {
  target: EditHistoryTarget;
  history: BiometricEditHistory | null;
  loading: boolean;
  error: string | null;
  onClose(): void;
}

export function EditHistoryDialog({ target, history, loading, error, onClose }: Props) {
  const adjustments = Array.isArray(history?.adjustments) ? history.adjustments : [];
  const ignored = Array.isArray(history?.ignored_punches) ? history.ignored_punches : [];
  return (
    <Dialog title="Edit History" onClose={onClose}>
      <DialogHead badge={<span className="bio-icon">✎</span>} title="Edit History" line={`${target.name} · ${target.code} · ${target.date}`} onClose={onClose} />
      {loading ? (
        <p>Loading edit history…</p>
      ) : error ? (
        <p className="bio-rose">{error}</p>
      ) : (
        <>
          <h4>Manual attendance adjustments</h4>
          {adjustments.length === 0 ? (
            <p className="bio-empty">No manual adjustments for this date.</p>
          ) : (
            <div className="bio-list">
              {adjustments.map((a) => (
                <div key={a.id} className="bio-item bio-item--amber">
                  <div className="bio-row">
                    <strong>{a.date}</strong>
                    <span className="bio-badge bio-badge--amber">Adjusted</span>
                  </div>
                  <div>What the device recorded: {deviceRecordText(a)}</div>
                  <div>
                    What HR corrected it to: {formatBiometricTime(a.first_punch)} → {formatBiometricTime(a.last_punch)}
                  </div>
                  {a.adjustment_note && <div>Note: {a.adjustment_note}</div>}
                  <div className="bio-small">
                    By {a.adjusted_by?.name || 'HR'} · {formatBiometricDateTime(a.adjusted_at)}
                  </div>
                </div>
              ))}
            </div>
          )}
          <h4>Ignored punches</h4>
          {ignored.length === 0 ? (
            <p className="bio-empty">No ignored punches for this date.</p>
          ) : (
            <div className="bio-list">
              {ignored.map((p) => (
                <div key={p.id} className="bio-item">
                  <div className="bio-row">
                    <strong>{formatBiometricDateTime(p.punch_time)}</strong>
                    <span className="bio-badge bio-badge--rose">Ignored</span>
                  </div>
                  <div>Reason: {p.ignore_reason}</div>
                  <div className="bio-small">
                    By {p.ignored_by?.name || 'HR'} · {formatBiometricDateTime(p.ignored_at)}
                  </div>
                </div>
              ))}
            </div>
          )}
        </>
      )}
    </Dialog>
  );
}
