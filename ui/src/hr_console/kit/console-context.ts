// What the console frame hands every tab: who is signed in, the look, the active tab, the lists
// the frame holds (each stored by its loader, read by several tabs) and their reloads.
import type { Dispatch, SetStateAction } from 'react';
import type {
  AttendanceDay,
  CompanySettings,
  EmailSettings,
  Holiday,
  LeaveRequest,
  ManualHoursEntry,
  ScreenshotLibrary,
  SupportTicket,
  TeamHoursPoint,
} from './records';
import type { EmployeeRecord, HrConsoleTab } from './types';
import type { HrPasswordChange } from './use-hr-password';

export interface HrSharedLists {
  employees: EmployeeRecord[];
  leaveRequests: LeaveRequest[];
  holidays: Holiday[];
  companySettings: CompanySettings;
  emailSettings: EmailSettings;
  teamHours: TeamHoursPoint[];
  supportTickets: SupportTicket[];
  manualHoursRequests: ManualHoursEntry[];
  screenshotLibrary: ScreenshotLibrary;
  attendanceDay: AttendanceDay | null;
  // The employee Workforce Intelligence shows; chosen from the overview, the directory or the
  // employee loader (its first employee while none is chosen).
  intelligenceEmployee: EmployeeRecord | null;
}

export type HrListSetters = {
  [K in keyof HrSharedLists as `set${Capitalize<string & K>}`]: Dispatch<SetStateAction<HrSharedLists[K]>>;
};

// The loaders the frame runs for a tab; each stores its list (or leaves it as its rules say)
// and rejects with the failure that becomes the console's load error.
export type HrLoaderName =
  | 'employees'
  | 'leaveRequests'
  | 'holidays'
  | 'companySettings'
  | 'emailSettings'
  | 'teamHours'
  | 'supportTickets'
  | 'manualHoursRequests'
  | 'screenshotLibrary';

export type HrReloaders = Record<HrLoaderName, () => Promise<unknown>>;

// Where each list's latest load stands, for the tabs that show their own "Loading..." line and
// error with its retry (the console's spinner and banner cover only the tab loads).
export interface HrLoadStatus {
  loading: boolean;
  error: string | null;
}

export type HrLoadStatuses = Partial<Record<HrLoaderName, HrLoadStatus>>;

export interface HrConsoleContext {
  token: string;
  email: string;
  isDarkMode: boolean;
  isDesignatedHr: boolean;
  activeTab: HrConsoleTab;
  openTab: (tab: HrConsoleTab) => void;
  lists: HrSharedLists;
  set: HrListSetters;
  reload: HrReloaders;
  loadStatus: HrLoadStatuses;
  hrPassword: HrPasswordChange;
}
