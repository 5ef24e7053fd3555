// The daily presence table with the checkout editor of one row and its tracking sessions.
import { Fragment } from 'react';
import { formatHoursMinutes } from '../shared/hr-text';
import { biometricShortName, formatBiometricTime, timeInputValue } from './biometric-text';
import type { BiometricDailySummary, EmployeeTrackingDay } from './types';
import type { CheckoutEditor } from './use-presence';
import { editHistoryTooltip, showTrackingAlert } from './view-rules';

export interface PresenceActions {
  onSetCheckout(row: BiometricDailySummary): void;
  onSave(id: string | number): void;
  onCancel(): void;
  onRevert(id: string | number): void;
  onHistory(row: BiometricDailySummary): void;
  onTrackingHistory(row: BiometricDailySummary): void;
  onEditHistory(row: BiometricDailySummary): void;
  onEditor(fields: Partial<Pick<CheckoutEditor, 'checkin' | 'checkout'>>): void;
}

interface Props extends PresenceActions {
  rows: BiometricDailySummary[];
  searching: boolean;
  editor: CheckoutEditor | null;
  busy: boolean;
  overviewDate: string;
  trackingDays: Record<string, EmployeeTrackingDay>;
}

const employeeName = (row: BiometricDailySummary) => (row.employee?.name ? biometricShortName(row.employee.name) : 'Unmatched employee');

export function PresenceTable(props: Props) {
  const { rows, searching, editor, busy, overviewDate, trackingDays } = props;
  if (rows.length === 0) {
    return <p className="bio-empty">{searching ? 'No employees match your search.' : 'No biometric punches are available for this date range.'}</p>;
  }
  return (
    <div className="bio-table-wrap">
      <table className="bio-table" aria-label="Daily biometric presence">
        <thead>
          <tr>
            {['Employee', 'Code', 'First Punch', 'Last Punch', 'Presence', 'Punches', 'Action'].map((title) => (
              <th key={title}>{title}</th>
            ))}
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => {
            const editing = editor !== null && editor.id === row.id ? editor : null;
            const tooltip = editHistoryTooltip(row);
            return (
              <Fragment key={row.id}>
                <tr>
                  <td>{employeeName(row)}</td>
                  <td>{row.emp_code}</td>
                  <td>
                    {editing ? (
                      <input type="time" aria-label="Check-in time" value={editing.checkin} onChange={(e) => props.onEditor({ checkin: e.target.value })} />
                    ) : (
                      formatBiometricTime(row.first_punch)
                    )}
                  </td>
                  <td>
                    {editing ? (
                      <input type="time" aria-label="Checkout time" value={editing.checkout} onChange={(e) => props.onEditor({ checkout: e.target.value })} />
                    ) : (
                      formatBiometricTime(row.last_punch)
                    )}
                  </td>
                  <td>{formatHoursMinutes(row.presence_seconds)}</td>
                  <td>{row.punch_count ?? 0}</td>
                  <td>
                    <div className="bio-cell-actions">
                      {editing ? (
                        <>
                          <button type="button" className="bio-button bio-button--primary bio-button--small" disabled={busy || !editing.checkout} onClick={() => props.onSave(row.id)}>
                            Save
                          </button>
                          <button type="button" className="bio-button bio-button--ghost bio-button--small" onClick={props.onCancel}>
                            Cancel
                          </button>
                        </>
                      ) : (
                        <>
                          {row.raw_exception_code === 'missing_checkout' && (
                            <button type="button" className="bio-button bio-button--ghost bio-button--small" onClick={() => props.onSetCheckout(row)}>
                              Set checkout
                            </button>
                          )}
                          {row.is_manually_adjusted && (
                            <button type="button" className="bio-button bio-button--ghost bio-button--small" disabled={busy} onClick={() => props.onRevert(row.id)}>
                              Revert
                            </button>
                          )}
                        </>
                      )}
                      <button type="button" className="bio-button bio-button--ghost bio-button--small" onClick={() => props.onHistory(row)}>
                        History
                      </button>
                      {showTrackingAlert(row, overviewDate, trackingDays) && (
                        <button
                          type="button"
                          className="bio-alert"
                          title="Checked in on the fingerprint device but activity tracking has stopped — click to view start/stop history"
                          aria-label="Checked in on the fingerprint device but activity tracking has stopped — click to view start/stop history"
                          onClick={() => props.onTrackingHistory(row)}
                        >
                          !
                        </button>
                      )}
                      {tooltip && (
                        <button type="button" className="bio-icon" title={tooltip} aria-label={tooltip} onClick={() => props.onEditHistory(row)}>
                          ✎
                        </button>
                      )}
                    </div>
                  </td>
                </tr>
                {editing && (
                  <tr>
                    <td colSpan={7}>
                      <EditorSessions editor={editing} date={row.date || overviewDate} onUse={(checkout) => props.onEditor({ checkout })} />
                    </td>
                  </tr>
                )}
              </Fragment>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}

function EditorSessions({ editor, date, onUse }: { editor: CheckoutEditor; date: string; onUse(checkout: string): void }) {
  return (
    <div className="bio-list" aria-label="Activity tracking sessions">
      <strong>Activity tracking sessions · {date}</strong>
      {editor.sessionsLoading ? (
        <span>Loading tracking sessions…</span>
      ) : editor.sessionsError ? (
        <span className="bio-rose">{editor.sessionsError}</span>
      ) : editor.sessions.length === 0 ? (
        <span>No desktop tracking sessions were recorded for this employee on this date.</span>
      ) : (
        editor.sessions.map((session) => (
          <div key={session.id} className="bio-item bio-row">
            <span>
              Started {formatBiometricTime(session.check_in)} ·{' '}
              {session.is_active ? <span className="bio-amber">Still tracking</span> : <>Stopped {formatBiometricTime(session.check_out)}</>}
            </span>
            {!session.is_active && session.check_out && (
              <button type="button" className="bio-button bio-button--ghost bio-button--small" onClick={() => onUse(timeInputValue(session.check_out))}>
                Use this time
              </button>
            )}
          </div>
        ))
      )}
    </div>
  );
}
