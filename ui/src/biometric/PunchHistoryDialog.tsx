// "Punch History": one employee's punches of the overview date with HR's manual entries,
// ignoring and restoring punches, and the checkout of a day without one.
import { Fragment } from 'react';
import { verifyTypeLabel } from '../shared/verify-type';
import { formatBiometricDateTime, formatBiometricTime, punchStateLabel, timeInputValue } from './biometric-text';
import { Dialog, DialogHead } from './Dialog';
import type { PunchHistoryRow } from './punch-rules';
import type { BiometricDailySummary } from './types';
import type { CheckoutEditor } from './use-presence';
import { stoppedSessions } from './view-rules';

export interface ReasonRow {
  id: string | number;
  text: string;
}

interface Props {
  code: string;
  name: string;
  date: string;
  rows: PunchHistoryRow[];
  states: Map<string, string>;
  summary: BiometricDailySummary | undefined;
  editor: CheckoutEditor | null;
  reason: ReasonRow | null;
  busy: boolean;
  onReason(reason: ReasonRow | null): void;
  onIgnore(id: string | number, reason: string): void;
  onRestore(id: string | number): void;
  onAddCheckout(summary: BiometricDailySummary): void;
  onSaveCheckout(id: string | number): void;
  onCancelCheckout(): void;
  onCheckout(checkout: string): void;
  onClose(): void;
}

export function PunchHistoryDialog(props: Props) {
  const { rows, states, summary, editor, reason, busy } = props;
  const editing = summary && editor && editor.id === summary.id ? editor : null;
  return (
    <Dialog title="Punch History" onClose={props.onClose}>
      <DialogHead title="Punch History" line={`${props.name} · ${props.code} · ${props.date}`} onClose={props.onClose} />
      {rows.length === 0 ? (
        <p className="bio-empty">No punches recorded for this employee on this date.</p>
      ) : (
        <table className="bio-table" aria-label="Punch history">
          <thead>
            <tr>
              {['#', 'Punch Time', 'State', 'Verification', 'Terminal', ''].map((title) => (
                <th key={title}>{title}</th>
              ))}
            </tr>
          </thead>
          <tbody>
            {rows.map((row, index) => (
              <Fragment key={row.id}>
                <tr className={row.is_manual ? 'bio-manual' : row.is_ignored ? 'bio-ignored' : undefined}>
                  <td>{index + 1}</td>
                  <td className={row.is_ignored ? 'bio-strike' : undefined}>{formatBiometricDateTime(row.punch_time)}</td>
                  <td>{row.is_manual ? <span className="bio-blue">{row.manual_label}</span> : punchStateLabel(states.get(String(row.id)))}</td>
                  <td>{row.is_manual ? `HR manual entry by ${row.adjusted_by}` : verifyTypeLabel(row.verify_type, 'biometric')}</td>
                  <td>{row.is_manual ? 'Veraro Zuzova' : row.terminal_alias || row.terminal_sn || '—'}</td>
                  <td>
                    {!row.is_manual &&
                      (row.is_ignored ? (
                        <button type="button" className="bio-button bio-button--ghost bio-button--small" disabled={busy} onClick={() => props.onRestore(row.id)}>
                          Restore
                        </button>
                      ) : (
                        <button type="button" className="bio-button bio-button--ghost bio-button--small" disabled={busy} onClick={() => props.onReason({ id: row.id, text: '' })}>
                          Ignore
                        </button>
                      ))}
                  </td>
                </tr>
                {row.is_ignored && row.ignore_reason && (
                  <tr>
                    <td colSpan={6} className="bio-rose">
                      Ignored by {row.ignored_by?.name || 'HR'}: {row.ignore_reason}
                    </td>
                  </tr>
                )}
                {reason && reason.id === row.id && (
                  <tr>
                    <td colSpan={6}>
                      <div className="bio-actions">
                        <input
                          className="bio-search"
                          aria-label="Reason for ignoring this punch"
                          placeholder="Reason for ignoring this punch (e.g. accidental double scan)"
                          value={reason.text}
                          onChange={(e) => props.onReason({ id: row.id, text: e.target.value })}
                        />
                        <button type="button" className="bio-button bio-button--danger bio-button--small" disabled={busy || !reason.text.trim()} onClick={() => props.onIgnore(row.id, reason.text)}>
                          Confirm Ignore
                        </button>
                        <button type="button" className="bio-button bio-button--ghost bio-button--small" onClick={() => props.onReason(null)}>
                          Cancel
                        </button>
                      </div>
                    </td>
                  </tr>
                )}
              </Fragment>
            ))}
          </tbody>
        </table>
      )}
      {summary?.raw_exception_code === 'missing_checkout' && (
        <div style={{ marginTop: 14 }}>
          {editing ? (
            <CheckoutFooter editor={editing} busy={busy} onSave={() => props.onSaveCheckout(summary.id)} onCancel={props.onCancelCheckout} onCheckout={props.onCheckout} />
          ) : (
            <div className="bio-note bio-note--blue bio-row">
              <span>Still checked in — the last punch has no checkout yet.</span>
              <button type="button" className="bio-button bio-button--primary bio-button--small" disabled={busy} onClick={() => props.onAddCheckout(summary)}>
                Add Checkout
              </button>
            </div>
          )}
        </div>
      )}
    </Dialog>
  );
}

function CheckoutFooter({ editor, busy, onSave, onCancel, onCheckout }: { editor: CheckoutEditor; busy: boolean; onSave(): void; onCancel(): void; onCheckout(checkout: string): void }) {
  const stopped = stoppedSessions(editor.sessions);
  return (
    <div className="bio-list">
      <div className="bio-actions">
        <span>Set checkout time</span>
        <input type="time" aria-label="Set checkout time" value={editor.checkout} onChange={(e) => onCheckout(e.target.value)} />
        <button type="button" className="bio-button bio-button--primary bio-button--small" disabled={busy || !editor.checkout} onClick={onSave}>
          Save
        </button>
        <button type="button" className="bio-button bio-button--ghost bio-button--small" onClick={onCancel}>
          Cancel
        </button>
      </div>
      {editor.sessionsLoading ? (
        <span>Loading tracking sessions…</span>
      ) : editor.sessionsError ? (
        <span className="bio-rose">{editor.sessionsError}</span>
      ) : (
        stopped.length > 0 && (
          <div className="bio-actions">
            <span>Tracking stopped at</span>
            {stopped.map((session) => (
              <button key={session.id} type="button" className="bio-button bio-button--ghost bio-button--small" onClick={() => onCheckout(timeInputValue(session.check_out))}>
                Use {formatBiometricTime(session.check_out)}
              </button>
            ))}
          </div>
        )
      )}
    </div>
  );
}
