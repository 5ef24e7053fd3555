// The view "Raw Punches": the overview date's transactions with their derived states.
import { verifyTypeLabel } from '../shared/verify-type';
import { formatBiometricDateTime, punchStateLabel } from './biometric-text';
import type { BiometricPunch } from './types';

interface Props {
  punches: BiometricPunch[];
  states: Map<string, string>;
  search: string;
  onSearch(search: string): void;
}

export function PunchesView({ punches, states, search, onSearch }: Props) {
  return (
    <section className="bio-card" aria-label="Fingerprint Transactions">
      <div className="bio-row">
        <div>
          <h3 className="bio-panel-title">Fingerprint Transactions</h3>
          <p className="bio-line">Transaction history received from ZKBioTime, with states derived from each employee's daily punch sequence.</p>
        </div>
        <input className="bio-search" type="search" placeholder="Employee code or terminal" aria-label="Employee code or terminal" value={search} onChange={(e) => onSearch(e.target.value)} />
      </div>
      {punches.length === 0 ? (
        <p className="bio-empty">No transactions found for this date.</p>
      ) : (
        <div className="bio-table-wrap">
          <table className="bio-table" aria-label="Fingerprint transactions">
            <thead>
              <tr>
                {['Transaction', 'Employee', 'Code', 'Punch Time', 'State', 'Verification', 'Terminal'].map((title) => (
                  <th key={title}>{title}</th>
                ))}
              </tr>
            </thead>
            <tbody>
              {punches.map((punch) => (
                <tr key={punch.id}>
                  <td>#{punch.external_id}</td>
                  <td>{punch.employee?.name || 'Unmatched'}</td>
                  <td>{punch.emp_code}</td>
                  <td>{formatBiometricDateTime(punch.punch_time)}</td>
                  <td>{punchStateLabel(states.get(String(punch.id)))}</td>
                  <td>{verifyTypeLabel(punch.verify_type, 'biometric')}</td>
                  <td>{punch.terminal_alias || punch.terminal_sn || '—'}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}
    </section>
  );
}
