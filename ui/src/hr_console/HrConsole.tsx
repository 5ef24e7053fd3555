// The HR console: one component that keeps the state of all twelve tabs and the lists they
// share, and shows either the console or, while a load runs, the full-window spinner. Every
// tab's state lives in a hook called here, so it outlives the spinner.
import { useCallback, useMemo, useState } from 'react';
// The kit's sheet first, so that the tabs' sheets, bundled after it, build on its looks.
import './kit/kit.css';
import './frame/frame.css';
import { designatedHrEmail } from '../shared/config';
import { useAttendanceTab } from './attendance/use-attendance-tab';
import { useCalendarTab } from './calendar/use-calendar-tab';
import { useEmployeesTab } from './employees/use-employees-tab';
import { HrFrame } from './frame/HrFrame';
import { LoadingSpinner } from './frame/LoadingSpinner';
import { makeReloaders } from './frame/tab-loads';
import { useConsoleLoads } from './frame/use-console-loads';
import { useHrData } from './frame/use-hr-data';
import { useIntelligenceTab } from './intelligence/use-intelligence-tab';
import type { HrConsoleContext } from './kit/console-context';
import { useHrPasswordChange } from './kit/use-hr-password';
import { useLeavesTab } from './leaves/use-leaves-tab';
import { useManualHours } from './manual-hours/use-manual-hours';
import { useOverviewTab } from './overview/use-overview-tab';
import { useReportsTab } from './reports/use-reports-tab';
import { useSalaryTab } from './salary/use-salary-tab';
import { useScreenshotsTab } from './screenshots/use-screenshots-tab';
import { useSettingsTab } from './settings/use-settings-tab';
import { useSupportTab } from './support/use-support-tab';

export interface HrConsoleProps {
  token: string;
  role: 'hr';
  email: string;
  onLogout: () => void;
  showBackToDashboard?: boolean;
  onSwitchBackToDashboard?: () => void;
}

// The designated HR account, whatever the case and surrounding blanks of the signed-in e-mail.
export function isDesignatedHrEmail(email: string, designated: string = designatedHrEmail): boolean {
  return email.trim().toLowerCase() === designated.trim().toLowerCase();
}

export function HrConsole({ token, email, onLogout, showBackToDashboard, onSwitchBackToDashboard }: HrConsoleProps) {
  const [isDarkMode, setDarkMode] = useState(true);
  const toggleDarkMode = useCallback(() => setDarkMode((dark) => !dark), []);
  const { lists, set, loadStatus, trackLoad } = useHrData();
  const reload = useMemo(() => makeReloaders(token, set, trackLoad), [token, set, trackLoad]);
  const hrPassword = useHrPasswordChange(token);
  // The attendance tab's step after its row is known only once its hook has run; the loads read
  // it when they start.
  const afterRow: { attendance?: () => Promise<unknown> } = {};
  const loads = useConsoleLoads(reload, afterRow);
  const ctx: HrConsoleContext = {
    token,
    email,
    isDarkMode,
    isDesignatedHr: isDesignatedHrEmail(email),
    activeTab: loads.activeTab,
    openTab: loads.openTab,
    lists,
    set,
    reload,
    loadStatus,
    hrPassword,
  };
  const attendance = useAttendanceTab(ctx);
  const tabs = {
    overview: useOverviewTab(ctx),
    employees: useEmployeesTab(ctx),
    intelligence: useIntelligenceTab(ctx),
    attendance,
    manualHours: useManualHours(ctx, attendance),
    screenshots: useScreenshotsTab(ctx),
    leaves: useLeavesTab(ctx),
    support: useSupportTab(ctx),
    salary: useSalaryTab(ctx),
    reports: useReportsTab(ctx),
    calendar: useCalendarTab(ctx),
    settings: useSettingsTab(ctx),
  };
  afterRow.attendance = tabs.attendance.loadDay;

  if (loads.loading) return <LoadingSpinner isDarkMode={isDarkMode} />;
  return (
    <HrFrame
      ctx={ctx}
      tabs={tabs}
      loadError={loads.loadError}
      onRetry={loads.retry}
      header={{
        token,
        isDarkMode,
        onToggleDarkMode: toggleDarkMode,
        onNavigate: loads.navigate,
        onLogout,
        showBackToDashboard,
        onSwitchBackToDashboard,
      }}
    />
  );
}
