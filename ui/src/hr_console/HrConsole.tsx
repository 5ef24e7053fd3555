// The HR console's frame as App mounts it. Its tabs come with the console itself.
import { ConsolePlaceholder } from '../shared/ConsolePlaceholder';

export interface HrConsoleProps {
  token: string;
  role: 'hr';
  email: string;
  onLogout: () => void;
  showBackToDashboard?: boolean;
  onSwitchBackToDashboard?: () => void;
}

export function HrConsole({ token, role, email, onLogout, showBackToDashboard, onSwitchBackToDashboard }: HrConsoleProps) {
  return (
    <ConsolePlaceholder
      title="HR Command Center"
      token={token}
      role={role}
      email={email}
      onLogout={onLogout}
      actions={
        showBackToDashboard && onSwitchBackToDashboard ? (
          <button type="button" className="vz-primary" onClick={onSwitchBackToDashboard}>
            Back to Dashboard
          </button>
        ) : null
      }
    />
  );
}
