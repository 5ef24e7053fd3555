// A console frame without its features yet: who is signed in, the notification bell and a
// working sign-out.
import { useState, type ReactNode } from 'react';
import { logoAlt, logoAsset } from './assets';
import { NotificationCenter } from './notifications/NotificationCenter';

export interface ConsolePlaceholderProps {
  title: string;
  token: string;
  role: 'employee' | 'hr';
  email?: string;
  onLogout: () => void;
  actions?: ReactNode;
}

export function ConsolePlaceholder({ title, token, role, email, onLogout, actions }: ConsolePlaceholderProps) {
  const [tab, setTab] = useState('');
  return (
    <main className="vz-console vz-dark">
      <header className="vz-console-header">
        <div className="vz-logo-tile vz-logo-small">
          <img src={logoAsset} alt={logoAlt} />
        </div>
        <div>
          <div className="vz-wordmark-small">VERARO ZUZOVA</div>
          <div className="vz-caps-accent">{title}</div>
        </div>
        <div className="vz-header-right">
          {actions}
          <NotificationCenter token={token} isDarkMode role={role} onNavigate={setTab} />
          <button type="button" className="vz-danger" onClick={onLogout}>
            Sign Out
          </button>
        </div>
      </header>
      <section className="vz-console-body">
        <p>
          Signed in as <strong>{email || 'this account'}</strong> ({role})
        </p>
        {tab && <p className="vz-muted">Requested tab: {tab}</p>}
      </section>
    </main>
  );
}
