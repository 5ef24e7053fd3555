// The body of the chosen tab, given the states the console keeps for every tab.
import { AttendanceTab } from '../attendance/AttendanceTab';
import type { AttendanceTabState } from '../attendance/use-attendance-tab';
import { CalendarTab } from '../calendar/CalendarTab';
import type { CalendarTabState } from '../calendar/use-calendar-tab';
import { EmployeesTab } from '../employees/EmployeesTab';
import type { EmployeesTabState } from '../employees/use-employees-tab';
import { IntelligenceTab } from '../intelligence/IntelligenceTab';
import type { IntelligenceTabState } from '../intelligence/use-intelligence-tab';
import type { HrConsoleContext } from '../kit/console-context';
import { LeavesTab } from '../leaves/LeavesTab';
import { ManualHoursPanel } from '../manual-hours/ManualHoursPanel';
import type { ManualHoursState } from '../manual-hours/use-manual-hours';
import type { LeavesTabState } from '../leaves/use-leaves-tab';
import { OverviewTab } from '../overview/OverviewTab';
import type { OverviewTabState } from '../overview/use-overview-tab';
import { ReportsTab } from '../reports/ReportsTab';
import type { ReportsTabState } from '../reports/use-reports-tab';
import { SalaryTab } from '../salary/SalaryTab';
import type { SalaryTabState } from '../salary/use-salary-tab';
import { ScreenshotsTab } from '../screenshots/ScreenshotsTab';
import type { ScreenshotsTabState } from '../screenshots/use-screenshots-tab';
import { SettingsTab } from '../settings/SettingsTab';
import type { SettingsTabState } from '../settings/use-settings-tab';
import { SupportTab } from '../support/SupportTab';
import type { SupportTabState } from '../support/use-support-tab';

export interface TabStates {
  overview: OverviewTabState;
  employees: EmployeesTabState;
  intelligence: IntelligenceTabState;
  attendance: AttendanceTabState;
  manualHours: ManualHoursState;
  screenshots: ScreenshotsTabState;
  leaves: LeavesTabState;
  support: SupportTabState;
  salary: SalaryTabState;
  reports: ReportsTabState;
  calendar: CalendarTabState;
  settings: SettingsTabState;
}

export function TabBody({ ctx, tabs }: { ctx: HrConsoleContext; tabs: TabStates }) {
  switch (ctx.activeTab) {
    case 'overview':
      return <OverviewTab ctx={ctx} tab={tabs.overview} onAddEmployee={tabs.employees.openCreate} />;
    case 'employees':
      return <EmployeesTab ctx={ctx} tab={tabs.employees} />;
    case 'intelligence':
      return <IntelligenceTab ctx={ctx} tab={tabs.intelligence} onAddEmployee={tabs.employees.openCreate} />;
    case 'attendance':
      return (
        <AttendanceTab ctx={ctx} tab={tabs.attendance} onManualLogHours={tabs.manualHours.openNew}>
          <ManualHoursPanel ctx={ctx} panel={tabs.manualHours} />
        </AttendanceTab>
      );
    case 'screenshots':
      return <ScreenshotsTab ctx={ctx} tab={tabs.screenshots} />;
    case 'leaves':
      return <LeavesTab ctx={ctx} tab={tabs.leaves} onAddEmployee={tabs.employees.openCreate} />;
    case 'support':
      return <SupportTab ctx={ctx} tab={tabs.support} />;
    case 'salary':
      return <SalaryTab ctx={ctx} tab={tabs.salary} onAddEmployee={tabs.employees.openCreate} />;
    case 'reports':
      return <ReportsTab ctx={ctx} tab={tabs.reports} />;
    case 'calendar':
      return <CalendarTab ctx={ctx} tab={tabs.calendar} />;
    case 'settings':
      return <SettingsTab ctx={ctx} tab={tabs.settings} />;
    default:
      // The biometric module has its own place, shown on every tab.
      return null;
  }
}
