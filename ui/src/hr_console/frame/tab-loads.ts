// Which loaders each tab runs when it is chosen (all of a row at the same time), and the loads
// of the console's start.
import type { HrLoaderName, HrReloaders, HrListSetters } from '../kit/console-context';
import type { HrConsoleTab } from '../kit/types';
import { loadManualHours } from '../attendance/attendance-loaders';
import { loadHolidays } from '../calendar/holiday-loaders';
import { loadEmployees } from '../employees/employees-api';
import { loadLeaveRequests } from '../leaves/leave-loaders';
import { loadTeamHours } from '../overview/overview-loaders';
import { loadScreenshotLibrary } from '../screenshots/screenshot-loaders';
import { loadCompanySettings, loadEmailSettings } from '../settings/settings-loaders';
import { loadSupportTickets } from '../support/support-loaders';

export const tabLoads: Record<HrConsoleTab, HrLoaderName[]> = {
  overview: ['employees', 'leaveRequests', 'teamHours', 'supportTickets'],
  employees: ['employees'],
  intelligence: ['employees', 'leaveRequests'],
  // Then the selected employee's attendance day (the attendance tab's own step).
  attendance: ['employees', 'manualHoursRequests'],
  biometric: [],
  screenshots: ['screenshotLibrary'],
  leaves: ['employees', 'leaveRequests'],
  support: ['supportTickets'],
  salary: ['employees', 'leaveRequests'],
  reports: ['employees', 'holidays', 'companySettings'],
  calendar: ['holidays'],
  settings: ['companySettings', 'emailSettings'],
};

export const initialLoads: HrLoaderName[] = ['employees', 'leaveRequests', 'holidays', 'companySettings', 'teamHours', 'supportTickets'];

// Each loader fetches and stores its list; a failure rejects and leaves the list as it was.
export function makeReloaders(token: string, set: HrListSetters): HrReloaders {
  const store =
    <T>(load: (token: string) => Promise<T>, keep: (value: T) => void) =>
    async () => {
      const value = await load(token);
      keep(value);
      return value;
    };
  return {
    employees: store(loadEmployees, (list) => {
      set.setEmployees(list);
      set.setIntelligenceEmployee((chosen) => chosen ?? list[0] ?? null);
    }),
    leaveRequests: store(loadLeaveRequests, set.setLeaveRequests),
    holidays: store(loadHolidays, set.setHolidays),
    companySettings: store(loadCompanySettings, set.setCompanySettings),
    emailSettings: store(loadEmailSettings, set.setEmailSettings),
    teamHours: store(loadTeamHours, set.setTeamHours),
    supportTickets: store(loadSupportTickets, set.setSupportTickets),
    manualHoursRequests: store(loadManualHours, set.setManualHoursRequests),
    screenshotLibrary: store(loadScreenshotLibrary, set.setScreenshotLibrary),
  };
}
