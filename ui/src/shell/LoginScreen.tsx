// The sign-in screen: the machine's identity from the host, the employee/HR choice, remember-me
// and POST /auth/login. On success it hands the session to App through onLogin.
import { useEffect, useRef, useState, type FormEvent } from 'react';
import { backendFetch, detailText, readJson } from '../shared/backend';
import { getInstallationId } from '../shared/installation';
import { readAppVersion, readDeviceInfo } from './device-info';
import { LoginForm } from './LoginForm';
import { LoginShowcase } from './LoginShowcase';
import {
  buildLoginRequest,
  initialSide,
  loginErrorMessage,
  loginTarget,
  missingFieldsText,
  normalizeRole,
  notJsonDetail,
  offlineText,
  readRememberedEmail,
  rememberAfterLogin,
  unreachableText,
  type Side,
} from './login';
import { rememberLoginKey } from './storage-keys';
import type { Role } from './session';
import './login.css';

export interface LoginScreenProps {
  onLogin: (token: string, role: Role, remember: boolean, email: string, assignedHr: boolean) => void;
  sessionNotice: string;
}

const splashAfterDeviceMs = 3000;
const loginConnectTimeoutMs = 5000;

export function LoginScreen({ onLogin, sessionNotice }: LoginScreenProps) {
  const [side, setSide] = useState<Side>(initialSide);
  const [email, setEmail] = useState(() => readRememberedEmail(initialSide()));
  const [password, setPassword] = useState('');
  const [passwordVisible, setPasswordVisible] = useState(false);
  const [remember, setRemember] = useState(() => localStorage.getItem(rememberLoginKey) === 'true');
  const [submitting, setSubmitting] = useState(false);
  const [error, setError] = useState('');
  const [hardwareId, setHardwareId] = useState('');
  const [environment, setEnvironment] = useState('Initializing...');
  const [splash, setSplash] = useState(true);
  const [online, setOnline] = useState(() => navigator.onLine);
  const [dark, setDark] = useState(true);
  const [version, setVersion] = useState('');
  const inFlight = useRef(false);

  useEffect(() => {
    let gone = false;
    let splashTimer: ReturnType<typeof setTimeout> | undefined;
    const endSplashLater = () => {
      if (!gone) splashTimer = setTimeout(() => setSplash(false), splashAfterDeviceMs);
    };
    void readDeviceInfo()
      .then((info) => {
        if (gone) return;
        setHardwareId(info.hardwareId);
        setEnvironment(info.environment);
      })
      .finally(endSplashLater);
    void readAppVersion().then((text) => {
      if (!gone && text !== null) setVersion(text);
    });
    const goOnline = () => setOnline(true);
    const goOffline = () => setOnline(false);
    window.addEventListener('online', goOnline);
    window.addEventListener('offline', goOffline);
    return () => {
      gone = true;
      clearTimeout(splashTimer);
      window.removeEventListener('online', goOnline);
      window.removeEventListener('offline', goOffline);
    };
  }, []);

  const chooseSide = (next: Side) => {
    setSide(next);
    setEmail(readRememberedEmail(next));
    setPassword('');
    setError('');
  };

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!online) {
      setError(offlineText);
      return;
    }
    if (!email.trim() || !password.trim()) {
      setError(missingFieldsText);
      return;
    }
    if (inFlight.current) return;
    inFlight.current = true;
    setSubmitting(true);
    setError('');
    const target = loginTarget(email, side);
    const installationId = getInstallationId(target.installationKey);
    try {
      const response = await backendFetch('/auth/login', {
        method: 'POST',
        headers: { Accept: 'application/json' },
        json: buildLoginRequest(target, password, installationId, hardwareId, environment),
        connectTimeoutMs: loginConnectTimeoutMs,
      });
      const reply = await readJson(response);
      const data: Record<string, unknown> =
        reply === undefined
          ? { detail: notJsonDetail }
          : reply !== null && typeof reply === 'object' && !Array.isArray(reply)
            ? (reply as Record<string, unknown>)
            : {};
      const token = data.access_token;
      if (response.ok && typeof token === 'string' && token) {
        const role = normalizeRole(data.role, target.role);
        rememberAfterLogin(remember, target.email, role, target.role);
        onLogin(token, role, remember, target.email, Boolean(data.assigned_hr));
      } else {
        setError(loginErrorMessage(detailText(data.detail) || 'Invalid credentials.', target.role));
      }
    } catch (failure) {
      console.error('Login error:', failure);
      setError(unreachableText);
    } finally {
      inFlight.current = false;
      setSubmitting(false);
    }
  };

  const theme = dark ? 'vz-dark' : 'vz-light';
  if (splash) {
    return (
      <main className={`vz-login-splash ${theme}`} aria-busy="true">
        <h1 className="vz-wordmark">VERARO ZUZOVA</h1>
        <p className="vz-caps-accent">Workspace Intelligence</p>
        <div className="vz-pill">
          <span className="vz-spinner vz-spinner-small" aria-hidden="true" />
          Securing Integrity Link...
        </div>
      </main>
    );
  }

  return (
    <main className={`vz-login ${theme}`}>
      <button
        type="button"
        className="vz-theme-toggle"
        title={dark ? 'Switch to Light Mode' : 'Switch to Dark Mode'}
        aria-label={dark ? 'Switch to Light Mode' : 'Switch to Dark Mode'}
        onClick={() => setDark(!dark)}
      >
        {dark ? '☀️' : '🌙'}
      </button>
      <LoginShowcase version={version} online={online} hardwareId={hardwareId} environment={environment} />
      <section className="vz-login-panel">
        <h2>System Authentication</h2>
        <p className="vz-muted">Please select your operating role framework and provide key matching tokens.</p>
        {sessionNotice && (
          <div className="vz-notice-rose" role="status">
            {sessionNotice}
          </div>
        )}
        <div className="vz-role-switch" role="group" aria-label="Role">
          <button type="button" aria-pressed={side === 'employee'} onClick={() => chooseSide('employee')}>
            💼 Employee Hub
          </button>
          <button type="button" aria-pressed={side === 'hr'} onClick={() => chooseSide('hr')}>
            🛡️ HR Management
          </button>
        </div>
        <LoginForm
          email={email}
          password={password}
          passwordVisible={passwordVisible}
          remember={remember}
          submitting={submitting}
          online={online}
          error={error}
          onEmail={setEmail}
          onPassword={setPassword}
          onTogglePassword={() => setPasswordVisible(!passwordVisible)}
          onRemember={setRemember}
          onClearError={() => setError('')}
          onSubmit={submit}
        />
      </section>
    </main>
  );
}
