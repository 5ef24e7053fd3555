// The views "Employee Mapping" and "Exceptions".
import type { BiometricException, EmployeeMapping, EmployeeOption } from './types';
import { filterMappings } from './view-rules';

interface MappingProps {
  mappings: EmployeeMapping[];
  options: EmployeeOption[];
  search: string;
  onSearch(search: string): void;
  busy: boolean;
  onMap(id: string | number, employeeId: string): void;
}

export function MappingView({ mappings, options, search, onSearch, busy, onMap }: MappingProps) {
  const rows = filterMappings(mappings, search);
  return (
    <section className="bio-card" aria-label="Employee Code Mapping">
      <div className="bio-row">
        <div>
          <h3 className="bio-panel-title">Employee Code Mapping</h3>
          <p className="bio-line">Automatic match: ZKBioTime emp_code → Veraro Zuzova employee_code.</p>
        </div>
        <input className="bio-search" type="search" placeholder="Search employee or code" aria-label="Search employee or code" value={search} onChange={(e) => onSearch(e.target.value)} />
      </div>
      {rows.length === 0 ? (
        <p className="bio-empty">No biometric employees have been synchronized.</p>
      ) : (
        <div className="bio-table-wrap">
          <table className="bio-table" aria-label="Employee code mapping">
            <thead>
              <tr>
                {['ZKBioTime Code', 'Fingerprint Name', 'Veraro Zuzova Employee', 'Match Type', 'Status'].map((title) => (
                  <th key={title}>{title}</th>
                ))}
              </tr>
            </thead>
            <tbody>
              {rows.map((row) => (
                <tr key={row.id}>
                  <td>{row.emp_code}</td>
                  <td>{row.biometric_name || '—'}</td>
                  <td>
                    <select
                      aria-label={`Employee for ${row.emp_code}`}
                      value={row.employee?.id === null || row.employee?.id === undefined ? '' : String(row.employee.id)}
                      disabled={busy}
                      onChange={(e) => onMap(row.id, e.target.value)}
                    >
                      <option value="">Automatic / unmatched</option>
                      {options.map((option) => (
                        <option key={option.id} value={String(option.id)}>
                          {option.employee_code} — {option.name}
                        </option>
                      ))}
                    </select>
                  </td>
                  <td>{row.is_manual ? 'Manual' : 'Automatic'}</td>
                  <td>{row.employee ? <span className="bio-emerald">Matched</span> : <span className="bio-rose">Unmatched</span>}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}
    </section>
  );
}

export function ExceptionsView({ exceptions }: { exceptions: BiometricException[] }) {
  return (
    <section className="bio-card" aria-label="Attendance Exceptions">
      <h3 className="bio-panel-title">Attendance Exceptions</h3>
      <p className="bio-line">Items that require HR review. No automatic attendance adjustments are made.</p>
      {exceptions.length === 0 ? (
        <div className="bio-note bio-note--green" style={{ marginTop: 12 }}>
          No biometric exceptions for the selected date.
        </div>
      ) : (
        <div className="bio-two" style={{ marginTop: 12 }}>
          {exceptions.map((item, index) => (
            <div key={index} className="bio-item bio-item--amber">
              <strong>{item.name || item.code || 'Unknown employee'}</strong>
              <div className="bio-small" style={{ textTransform: 'uppercase' }}>
                {item.type ? item.type.replaceAll('_', ' ') : 'review'}
              </div>
              <div>{item.message}</div>
            </div>
          ))}
        </div>
      )}
    </section>
  );
}
