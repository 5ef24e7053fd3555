// The administrator's screen: sample users and tracking settings edited on screen only. It
// talks to neither the backend nor the host; signing out is its one real action.
import { useEffect, useState } from 'react';
import { LogoImage } from '../../shared/LogoImage';
import { formatClockTime } from '../../shared/time';
import { ConfigurationCard } from './ConfigurationCard';
import { initialConfiguration, sampleUsers, type SampleUser } from './sample-data';
import './admin.css';

export interface AdminPanelProps {
  token: string;
  role: 'admin';
  onLogout: () => void;
}

const roleOptions: Array<[SampleUser['role'], string]> = [
  ['employee', 'Employee'],
  ['hr', 'HR'],
  ['admin', 'Admin'],
];

export function AdminPanel({ onLogout }: AdminPanelProps) {
  const [dark, setDark] = useState(true);
  const [now, setNow] = useState(() => new Date());
  const [users, setUsers] = useState<SampleUser[]>(() => sampleUsers.map((u) => ({ ...u })));
  const [configuration, setConfiguration] = useState(initialConfiguration);
  const [editing, setEditing] = useState(false);

  useEffect(() => {
    const timer = setInterval(() => setNow(new Date()), 1000);
    return () => clearInterval(timer);
  }, []);

  const changeRole = (id: number, role: SampleUser['role']) =>
    setUsers((rows) => rows.map((row) => (row.id === id ? { ...row, role } : row)));

  return (
    <main className={`vz-admin ${dark ? 'vz-dark' : 'vz-light'}`}>
      <header className="vz-admin-header">
        <div className="vz-logo-tile vz-logo-small">
          <LogoImage height={32} />
        </div>
        <span className="vz-admin-divider" aria-hidden="true" />
        <div>
          <div className="vz-wordmark-small">VERARO ZUZOVA</div>
          <div className="vz-caps-accent">Admin Control Panel</div>
        </div>
        <div className="vz-admin-header-right">
          <time className="vz-mono" aria-label="Current time">
            {formatClockTime(now)}
          </time>
          <button
            type="button"
            className="vz-icon-button"
            aria-label={dark ? 'Switch to Light Mode' : 'Switch to Dark Mode'}
            onClick={() => setDark(!dark)}
          >
            {dark ? '☀️' : '🌙'}
          </button>
          <button type="button" className="vz-danger" onClick={onLogout}>
            Disconnect
          </button>
        </div>
      </header>

      <section className="vz-admin-figures">
        <div className="vz-card">
          <h3>Total Users</h3>
          <p className="vz-admin-figure">{users.length}</p>
        </div>
        <div className="vz-card">
          <h3>Active Sessions</h3>
          <p className="vz-admin-figure">3</p>
        </div>
        <div className="vz-card">
          <h3>System Health</h3>
          <p className="vz-admin-figure vz-green">● Online</p>
        </div>
      </section>

      <section className="vz-card">
        <h2>User &amp; Role Management</h2>
        <table className="vz-admin-table">
          <thead>
            <tr>
              <th>Name</th>
              <th>Email</th>
              <th>Role</th>
              <th>Status</th>
              <th>Actions</th>
            </tr>
          </thead>
          <tbody>
            {users.map((user) => (
              <tr key={user.id}>
                <td>{user.fullName}</td>
                <td>{user.email}</td>
                <td>
                  <select
                    aria-label={`Role of ${user.fullName}`}
                    value={user.role}
                    onChange={(e) => changeRole(user.id, e.target.value as SampleUser['role'])}
                  >
                    {roleOptions.map(([value, label]) => (
                      <option key={value} value={value}>
                        {label}
                      </option>
                    ))}
                  </select>
                </td>
                <td>
                  <span className={user.status === 'active' ? 'vz-admin-pill-green' : 'vz-admin-pill-rose'}>{user.status}</span>
                </td>
                <td>
                  <button type="button" className="vz-ghost">
                    Disable
                  </button>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </section>

      <ConfigurationCard
        configuration={configuration}
        editing={editing}
        onChange={setConfiguration}
        onEdit={() => setEditing(true)}
        onDone={() => setEditing(false)}
      />

      <section className="vz-card vz-admin-gradient-card">
        <h2>System Administration</h2>
        <p>Full audit logs, backup, and restore are available in the production build.</p>
      </section>
    </main>
  );
}
