// The password change of the profile editor. Passwords are sent as typed (never trimmed) and
// never shown, logged or kept after a success.
import { useEffect, useRef, useState } from 'react';
import { detailText } from '../../shared/backend';
import { consoleApi } from '../kit/console-api';
import { failureText, isRecord } from '../kit/console-deps';

export function passwordProblem(current: string, next: string, confirmation: string): string | null {
  if (!current) return 'Current password is required';
  if (!next) return 'New password is required';
  if (next.length < 6) return 'New password must be at least 6 characters';
  if (next !== confirmation) return 'Passwords do not match';
  if (next === current) return 'New password must differ from the current one';
  return null;
}

export function PasswordChange({ token }: { token: string }) {
  const [current, setCurrent] = useState('');
  const [next, setNext] = useState('');
  const [confirmation, setConfirmation] = useState('');
  const [changing, setChanging] = useState(false);
  const [error, setError] = useState('');
  const [success, setSuccess] = useState('');
  const successTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => {
    if (successTimer.current) clearTimeout(successTimer.current);
  }, []);

  const change = async () => {
    setError('');
    setSuccess('');
    const problem = passwordProblem(current, next, confirmation);
    if (problem) {
      setError(problem);
      return;
    }
    setChanging(true);
    try {
      const response = await consoleApi.changePassword(token, { old_password: current, new_password: next });
      let reply: unknown = {};
      try {
        reply = JSON.parse(await response.text());
      } catch {
        reply = {};
      }
      if (!response.ok) {
        setError((isRecord(reply) && detailText(reply.detail)) || `Failed to change password (${response.status})`);
        return;
      }
      setSuccess('Password changed successfully!');
      setCurrent('');
      setNext('');
      setConfirmation('');
      successTimer.current = setTimeout(() => setSuccess(''), 3000);
    } catch (failure) {
      setError(failureText(failure) || 'Failed to change password');
    } finally {
      setChanging(false);
    }
  };

  const field = (label: string, placeholder: string, value: string, set: (v: string) => void) => (
    <label className="ec-field">
      {label}
      <input
        type="password"
        autoComplete="off"
        placeholder={placeholder}
        value={value}
        disabled={changing}
        onChange={(e) => set(e.target.value)}
      />
    </label>
  );

  return (
    <section aria-label="Change Password" style={{ display: 'flex', flexDirection: 'column', gap: 10 }}>
      <h3>Change Password</h3>
      {success && <div className="ec-success">✓ {success}</div>}
      {error && (
        <div className="ec-error" role="alert">
          {error}
        </div>
      )}
      {field('Current Password *', 'Enter current password', current, setCurrent)}
      {field('New Password *', 'Min. 6 characters', next, setNext)}
      {field('Confirm New Password *', 'Repeat new password', confirmation, setConfirmation)}
      <button type="button" className="ec-primary" disabled={changing} onClick={() => void change()}>
        {changing ? 'Updating...' : 'Update Password'}
      </button>
    </section>
  );
}
