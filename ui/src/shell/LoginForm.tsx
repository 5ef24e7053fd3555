// The sign-in form: e-mail, password with its eye button, remember-me, the error box and submit.
import type { FormEvent } from 'react';
import { PasswordVisibilityIcon } from '../shared/PasswordVisibilityIcon';

export interface LoginFormProps {
  email: string;
  password: string;
  passwordVisible: boolean;
  remember: boolean;
  submitting: boolean;
  online: boolean;
  error: string;
  onEmail: (value: string) => void;
  onPassword: (value: string) => void;
  onTogglePassword: () => void;
  onRemember: (value: boolean) => void;
  onClearError: () => void;
  onSubmit: (event: FormEvent) => void;
}

export function LoginForm(props: LoginFormProps) {
  const { submitting, online, passwordVisible } = props;
  const eyeLabel = passwordVisible ? 'Hide password' : 'Show password';
  return (
    <form className="vz-login-form" onSubmit={props.onSubmit} noValidate>
      <label className="vz-field">
        <span>
          <span aria-hidden="true">✉️ </span>Corporate Email
        </span>
        <input
          type="email"
          required
          autoComplete="username"
          placeholder="name@veraro.lk"
          value={props.email}
          disabled={submitting}
          onChange={(e) => props.onEmail(e.target.value)}
        />
      </label>
      <label className="vz-field">
        <span>
          <span aria-hidden="true">🔒 </span>Access Phrase
        </span>
        <span className="vz-password">
          <input
            type={passwordVisible ? 'text' : 'password'}
            required
            autoComplete="current-password"
            placeholder="••••••••••••"
            value={props.password}
            disabled={submitting}
            onChange={(e) => props.onPassword(e.target.value)}
          />
          <button
            type="button"
            className="vz-eye"
            title={eyeLabel}
            aria-label={eyeLabel}
            disabled={submitting}
            onClick={props.onTogglePassword}
          >
            <PasswordVisibilityIcon visible={passwordVisible} />
          </button>
        </span>
      </label>
      <label className="vz-check">
        <input
          type="checkbox"
          checked={props.remember}
          disabled={submitting}
          onChange={(e) => props.onRemember(e.target.checked)}
        />
        <span className="vz-check-box" aria-hidden="true">
          {props.remember ? '✓' : ''}
        </span>
        Remember me on this device
      </label>
      {props.error && (
        <div className="vz-error-box" role="alert">
          <span aria-hidden="true">⚠️</span>
          <div>
            <strong>Authentication Failed</strong>
            <p>{props.error}</p>
          </div>
          <button type="button" aria-label="Dismiss" onClick={props.onClearError}>
            ✕
          </button>
        </div>
      )}
      <button type="submit" className="vz-primary vz-submit" disabled={submitting || !online}>
        {submitting ? (
          <>
            <span className="vz-spinner vz-spinner-small" aria-hidden="true" /> Mounting Interface Securely...
          </>
        ) : online ? (
          <>
            Sign In &amp; Initialize Workspace <span aria-hidden="true">➔</span>
          </>
        ) : (
          'System Interrupted (Offline)'
        )}
      </button>
    </form>
  );
}
