// Which loaders each tab runs when it is chosen (all of a row at the same time), and the loads
// of the console's start.
import type { HrLoaderName, HrLoadStatus, HrReloaders, HrListSetters } from '../kit/console-context';
import { failureMessage } from '../kit/hr-api';
import type { HrConsoleTab } from '../kit/types';
import { loadHolidays } from '../calendar/holiday-loaders';
import { loadEmployees } from '../employees/employees-api';
import { loadLeaveRequests } from '../leaves/leave-loaders';
import { loadManualHours } from '../manual-hours/manual-hours-api';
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

// Each loader fetches and stores its list; a failure rejects and leaves the list as it was, or
// empties it where its rules say so (`emptied`); a quiet loader's failure (`quietLog`) shows only where its
// list is shown and never fails the tab's load. `track` hears where each load stands.
export function makeReloaders(
  token: string,
  set: HrListSetters,
  track: (name: HrLoaderName, status: HrLoadStatus) => void = () => {},
): HrReloaders {
  const store =
    <T>(name: HrLoaderName, load: (token: string) => Promise<T>, keep: (value: T) => void, emptied?: T, quietLog?: string) =>
    async () => {
      track(name, { loading: true, error: null });
      try {
        const value = await load(token);
        keep(value);
        track(name, { loading: false, error: null });
        return value;
      } catch (error) {
        if (emptied !== undefined) keep(emptied);
        track(name, { loading: false, error: failureMessage(error, '') || null });
        if (quietLog === undefined) throw error;
        console.error(quietLog, error);
        return emptied;
      }
    };
  return {
    employees: store('employees', loadEmployees, (list) => {
      set.setEmployees(list);
      set.setIntelligenceEmployee((chosen) => chosen ?? list[0] ?? null);
    }),
    leaveRequests: store('leaveRequests', loadLeaveRequests, set.setLeaveRequests),
    holidays: store('holidays', loadHolidays, set.setHolidays),
    companySettings: store('companySettings', loadCompanySettings, set.setCompanySettings),
    emailSettings: store('emailSettings', loadEmailSettings, set.setEmailSettings),
    teamHours: store('teamHours', loadTeamHours, set.setTeamHours),
    supportTickets: store('supportTickets', loadSupportTickets, set.setSupportTickets, []),
    manualHoursRequests: store('manualHoursRequests', loadManualHours, set.setManualHoursRequests, [], 'Failed to fetch manual hours requests:'),
    screenshotLibrary: store('screenshotLibrary', loadScreenshotLibrary, set.setScreenshotLibrary),
  };
}
