// The application root: owns the signed-in state, restores and checks a remembered session,
// keeps it alive, watches the time zone and shows exactly one screen.
import { Suspense, useCallback, useEffect, useState, type ReactNode } from 'react';
import { requiredTimeZone } from '../shared/time';
import { AdminPanel } from './admin/AdminPanel';
import { EmployeeConsole, HrConsole, useConsolesLoaded } from './console-chunks';
import { LoadingScreen } from './LoadingScreen';
import { LoginScreen } from './LoginScreen';
import {
  anotherDeviceNotice,
  clearSignedInState,
  invalidSessionNotice,
  persistLogin,
  restoreSession,
  verifySession,
  type AuthSession,
  type Role,
} from './session';
import { hasAcceptedTerms } from './terms';
import { TermsGate } from './TermsGate';
import { TimezoneGate } from './TimezoneGate';
import { outboxes } from './outboxes';
import { useAutoUpdate } from './useAutoUpdate';
import { useSessionHeartbeat } from './useSessionHeartbeat';
import { useTimeZoneWatch } from './useTimeZoneWatch';
import './app.css';

function ConsoleChunk({ children }: { children: ReactNode }) {
  return <Suspense fallback={<LoadingScreen />}>{children}</Suspense>;
}

type ConsoleView = 'default' | 'hr';

export default function App() {
  useAutoUpdate();
  const [session, setSession] = useState<AuthSession | null>(null);
  const [consoleView, setConsoleView] = useState<ConsoleView>('default');
  const [restoring, setRestoring] = useState(true);
  const [termsAccepted, setTermsAccepted] = useState(hasAcceptedTerms);
  const [sessionNotice, setSessionNotice] = useState('');
  const { timeZone, zoneBlocked, refresh: refreshTimeZone } = useTimeZoneWatch();

  const forceLogout = useCallback((notice: string = anotherDeviceNotice) => {
    clearSignedInState();
    setSession(null);
    setConsoleView('default');
    setSessionNotice(notice);
  }, []);
  const signOut = useCallback(() => forceLogout(''), [forceLogout]);

  const completeLogin = useCallback(
    (token: string, role: Role, remember: boolean, email: string, assignedHr: boolean) => {
      const next: AuthSession = { token, role, email, assignedHr };
      persistLogin(next, remember);
      setSession(next);
      setConsoleView('default');
      setSessionNotice('');
    },
    [],
  );

  const consolesLoaded = useConsolesLoaded();

  useEffect(() => {
    let unmounted = false;
    void (async () => {
      const restored = await restoreSession();
      if (unmounted) return;
      if (restored) {
        const outcome = await verifySession(restored);
        if (unmounted) return;
        if (outcome.kind === 'verified') {
          setSession(outcome.session);
        } else if (outcome.kind === 'rejected') {
          forceLogout(invalidSessionNotice);
        } else {
          setSession(restored);
          setSessionNotice('');
        }
      }
      setRestoring(false);
    })();
    return () => {
      unmounted = true;
    };
  }, [forceLogout]);

  useSessionHeartbeat(session?.token ?? null, forceLogout);

  const timezoneValid = timeZone === requiredTimeZone;
  if (restoring) return <LoadingScreen />;
  if (!termsAccepted) return <TermsGate onAccepted={() => setTermsAccepted(true)} />;
  if (zoneBlocked && !timezoneValid) return <TimezoneGate timeZone={timeZone} onRefresh={refreshTimeZone} />;
  if (!session) return <LoginScreen onLogin={completeLogin} sessionNotice={sessionNotice} />;
  if (!consolesLoaded) return <LoadingScreen />;

  const { token, role, email, assignedHr } = session;
  // The user's outbox, from the moment of the sign-in: it outlives the console, so what the
  // console tracked still goes out after a sign-out.
  const outbox = outboxes.forUser(email);
  outbox.setToken(token);
  if (role === 'employee') {
    return (
      <ConsoleChunk>
        <EmployeeConsole token={token} outbox={outbox} role="employee" onLogout={signOut} timezoneValid={timezoneValid} />
      </ConsoleChunk>
    );
  }
  if (role === 'hr' && assignedHr && consoleView === 'default') {
    return (
      <ConsoleChunk>
        <EmployeeConsole
          token={token}
          outbox={outbox}
          role="employee"
          onLogout={signOut}
          timezoneValid={timezoneValid}
          canAccessHrConsole
          onSwitchToHrConsole={() => setConsoleView('hr')}
        />
      </ConsoleChunk>
    );
  }
  if (role === 'hr' && assignedHr) {
    return (
      <ConsoleChunk>
        <HrConsole
          token={token}
          role="hr"
          email={email}
          onLogout={signOut}
          showBackToDashboard
          onSwitchBackToDashboard={() => setConsoleView('default')}
        />
      </ConsoleChunk>
    );
  }
  if (role === 'hr') {
    return (
      <ConsoleChunk>
        <HrConsole token={token} role="hr" email={email} onLogout={signOut} />
      </ConsoleChunk>
    );
  }
  if (role === 'admin') return <AdminPanel token={token} role="admin" onLogout={signOut} />;
  return <LoginScreen onLogin={completeLogin} sessionNotice={sessionNotice} />;
}
