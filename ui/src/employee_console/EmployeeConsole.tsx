// The employee console's frame as App mounts it. Its features come with the console itself;
// until then it shows whose profile the token belongs to.
import { useEffect, useState } from 'react';
import { backendFetch, readJsonObject } from '../shared/backend';
import { ConsolePlaceholder } from '../shell/ConsolePlaceholder';

export interface EmployeeConsoleProps {
  token: string;
  role: 'employee';
  onLogout: () => void;
  timezoneValid: boolean;
  canAccessHrConsole?: boolean;
  onSwitchToHrConsole?: () => void;
}

export function EmployeeConsole({ token, role, onLogout, canAccessHrConsole, onSwitchToHrConsole }: EmployeeConsoleProps) {
  const [email, setEmail] = useState('');
  useEffect(() => {
    let gone = false;
    backendFetch('/auth/me', { token })
      .then((response): Promise<Record<string, unknown>> | Record<string, unknown> => (response.ok ? readJsonObject(response) : {}))
      .then((profile) => {
        if (!gone && typeof profile.email === 'string') setEmail(profile.email);
      })
      .catch(() => {});
    return () => {
      gone = true;
    };
  }, [token]);
  return (
    <ConsolePlaceholder
      title="Telemetry Link Active"
      token={token}
      role={role}
      email={email}
      onLogout={onLogout}
      actions={
        canAccessHrConsole && onSwitchToHrConsole ? (
          <button type="button" className="vz-primary" onClick={onSwitchToHrConsole}>
            Switch to HR Console
          </button>
        ) : null
      }
    />
  );
}
