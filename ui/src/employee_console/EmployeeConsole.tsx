// The employee's screen: the frame (header, greeting, stat cards, tabs, right column, footer)
// around tracked time, activity, screenshots, attendance, leave, calendar, manual hours,
// support and the profile editor.
import { useCallback, useEffect, useState } from 'react';
import { appVersion } from '../shared/config';
import type { Outbox } from '../shared/outbox/outbox';
import { toDateKey } from '../shared/time';
import { NotificationCenter } from '../shared/notifications/NotificationCenter';
import { ActiveAppCard, TopAppsCard } from './activity/ActivityCards';
import { LiveDot, TodayLongDate } from './kit/ClockText';
import { ConsoleHeader } from './frame/ConsoleHeader';
import { ProfileButton } from './frame/ProfileButton';
import { StatCards } from './frame/StatCards';
import { TabCard, type TabId, tabForTarget } from './frame/TabCard';
import { useTabBody } from './frame/TabBody';
import { greetingName } from './kit/console-format';
import { useStore, useStoreValue } from './kit/store';
import { useConsoleEngine } from './frame/use-console-engine';
import { useSounds } from './kit/use-sounds';
import { ManualHoursDialog } from './hours/ManualHoursDialog';
import { useManualHours } from './hours/use-manual-hours';
import { useManualHoursForm } from './hours/use-manual-hours-form';
import { LeaveRequestDialog } from './leave/LeaveRequestDialog';
import { useLeaveData } from './leave/use-leave-data';
import { useLeaveForm } from './leave/use-leave-form';
import { ProfileEditor } from './profile/ProfileEditor';
import { ScreenshotPreview } from './screenshots/ScreenshotPreview';
import { type ScreenshotFeedEntry, feedPage } from './screenshots/feed-rules';
import { SupportCard, SupportTicketDialog } from './support/SupportTicket';
import { useSupportTicket } from './support/use-support-ticket';
import { TrackingControl } from './tracking/TrackingControl';
import './console.css';

export interface EmployeeConsoleProps {
  token: string;
  // The signed-in user's outbox, made by the shell at sign-in: it keeps and sends what the
  // console tracks, and goes on after the console has ended.
  outbox: Outbox;
  role?: string;
  onLogout: () => void;
  timezoneValid?: boolean;
  canAccessHrConsole?: boolean;
  onSwitchToHrConsole?: () => void;
}

const mutedKey = 'veraroZuzovaMuted';

export function EmployeeConsole(props: EmployeeConsoleProps) {
  const { token, role = 'employee', timezoneValid = true } = props;
  const [darkMode, setDarkMode] = useState(true);
  const [muted, setMuted] = useState(() => localStorage.getItem(mutedKey) === 'true');
  useEffect(() => localStorage.setItem(mutedKey, muted ? 'true' : 'false'), [muted]);
  const [tab, setTab] = useState<TabId>('screenshots');
  const [editorOpen, setEditorOpen] = useState(false);
  const [preview, setPreview] = useState<ScreenshotFeedEntry | null>(null);
  const [attendanceDate, setAttendanceDate] = useState(() => toDateKey(new Date()));
  const play = useSounds(muted);
  const engine = useConsoleEngine({ token, outbox: props.outbox, timezoneValid, onLogout: props.onLogout, play });
  const keptNotice = useStoreValue(props.outbox.view, (v) => v.notice);
  const tracking = useStore(engine.tracking.view);
  // Only the rows: the active application and the idle figures are read by the cards that show
  // them, so a sample renders those cards and not the console.
  const activityRows = useStoreValue(engine.sampler.view, (v) => v.rows);
  const feed = useStore(engine.feed.view);
  const profileView = useStore(engine.profile.view);
  const leave = useLeaveData(token);
  const leaveForm = useLeaveForm({
    token,
    requests: leave.requests,
    policy: leave.policy,
    joiningDate: profileView.profile?.joining_date,
    onSubmitted: leave.addRequests,
  });
  const manualHours = useManualHours(token);
  const manualForm = useManualHoursForm(token, manualHours.add);
  const support = useSupportTicket(token);
  const page = feedPage(feed.entries, feed.failedImages, feed.page);

  const navigate = useCallback(
    (target: string) => {
      const next = tabForTarget(target);
      // "support" has no tab of its own: it opens the support ticket form.
      if (next === 'support') support.openForm();
      else if (next) setTab(next);
    },
    [support],
  );

  const { body, badge } = useTabBody({
    tab,
    token,
    role,
    darkMode,
    screenshotsEnabled: profileView.screenshotsEnabled,
    feed: page,
    onFeedPage: (n) => engine.feed.setPage(n),
    onOpenShot: setPreview,
    onImageFailed: (src) => engine.feed.imageFailed(src),
    activityRows,
    attendanceDate,
    onAttendanceDate: setAttendanceDate,
    onRequestManualHours: (date) => {
      setTab('manual-hours');
      manualForm.openForm(date);
    },
    leave,
    onRequestLeave: leaveForm.openForm,
    manualHours: manualHours.requests,
    onLogHours: () => manualForm.openForm(),
  });

  const fullName = profileView.form.full_name;
  return (
    <div className={`ec-root ${darkMode ? 'ec-dark' : 'ec-light'}`}>
      <ConsoleHeader
        muted={muted}
        darkMode={darkMode}
        onToggleMute={() => setMuted((value) => !value)}
        onToggleDark={() => setDarkMode((value) => !value)}
        onSwitchToHrConsole={props.canAccessHrConsole ? props.onSwitchToHrConsole : undefined}
        notifications={<NotificationCenter token={token} isDarkMode={darkMode} role={role} onNavigate={navigate} />}
        profile={
          <ProfileButton
            fullName={fullName}
            email={profileView.form.email}
            avatarUrl={profileView.avatarUrl}
            onAvatarFailed={() => engine.profile.setAvatar(null)}
            onSettings={() => setEditorOpen(true)}
            onLogout={() => void engine.tracking.logoutFromConsole()}
          />
        }
      />
      <main className="ec-main">
        <div className="ec-content">
          <section className="ec-welcome">
            <div>
              <h1>Welcome back, {greetingName(fullName)}!</h1>
              <TodayLongDate />
            </div>
            <span className="ec-pill" aria-label="Tracking status">
              <LiveDot live={tracking.tracking} />
              {tracking.tracking ? 'Tracking Active' : 'Tracking Paused'}
            </span>
          </section>
          {keptNotice && (
            <p className="ec-kept-notice" role="status">
              {keptNotice}
            </p>
          )}
          <StatCards
            tracking={engine.tracking}
            sampler={engine.sampler}
            feed={engine.feed}
            screenshotsEnabled={profileView.screenshotsEnabled}
            onWorkedToday={() => {
              setAttendanceDate(toDateKey(new Date()));
              setTab('attendance');
            }}
          />
          <div className="ec-columns">
            <div className="ec-column">
              <TrackingControl
                tracking={tracking.tracking}
                busy={tracking.busy}
                ready={tracking.ready}
                activity={engine.sampler.view}
                onToggle={() => void engine.tracking.toggleTracking()}
              />
              <TabCard active={tab} onSelect={setTab} badge={badge}>
                {body}
              </TabCard>
            </div>
            <div className="ec-column">
              <ActiveAppCard activity={engine.sampler.view} />
              <TopAppsCard activity={engine.sampler.view} />
              <SupportCard onOpen={support.openForm} />
            </div>
          </div>
        </div>
      </main>
      <footer className="ec-footer">Zudude v{appVersion} · Employee Console · Powered by Rovedi</footer>
      {editorOpen && (
        <ProfileEditor
          token={token}
          profile={profileView.profile}
          form={profileView.form}
          avatarUrl={profileView.avatarUrl}
          onSaved={(saved) => engine.profile.setProfile(saved)}
          onClose={() => {
            engine.profile.resetAvatar();
            setEditorOpen(false);
          }}
        />
      )}
      {support.open && <SupportTicketDialog state={support} />}
      {preview && <ScreenshotPreview entry={preview} onClose={() => setPreview(null)} />}
      {leaveForm.open && (
        <LeaveRequestDialog
          state={leaveForm}
          policy={leave.policy}
          requests={leave.requests}
          joiningDate={profileView.profile?.joining_date}
        />
      )}
      {manualForm.open && <ManualHoursDialog state={manualForm} />}
    </div>
  );
}
