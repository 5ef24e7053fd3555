// Records the HR console's tabs share: the employee list, feedback notices and the tab ids.
import type { EmploymentStatus } from '../../shared/hr-text';

// One item of GET /employees, in the backend's own field names. The console reads it, never
// writes it; the live fields (status, worked seconds, scores) are the backend's.
export interface EmployeeRecord {
  id: number;
  name: string;
  nameWithInitial?: string | null;
  email: string;
  phone?: string | null;
  dob?: string | null;
  nic?: string | null;
  address?: { line1?: string; line2?: string; city?: string; postalCode?: string } | null;
  role?: string | null;
  account_role?: string | null;
  is_active?: boolean | null;
  assigned_hr?: boolean | null;
  joinedDate?: string | null;
  employment_status?: EmploymentStatus | string | null;
  notice_period_start_date?: string | null;
  notice_period_end_date?: string | null;
  separation_date?: string | null;
  termination_date?: string | null;
  salary?: number | null;
  screenshots_enabled?: boolean | null;
  status?: string | null;
  workedToday?: number | null;
  workedWeek?: number | null;
  workedMonth?: number | null;
  attendanceHistory?: Array<{ date?: string; workedSeconds?: number }> | null;
  idleDurationToday?: number | null;
  missingToday?: number | null;
  productivityScore?: number | null;
  focusScore?: number | null;
  mostUsedApp?: string | null;
  lastClockIn?: string | null;
  lastClockOut?: string | null;
  leaveBalance?: { casual?: number; usedCasual?: number } | null;
  monthlyMissingSeconds?: number | null;
  monthlyDeduction?: number | null;
  profile_image_url?: string | null;
  avatar?: string | null;
}

// The feedback of one action: kept by the feature, shown by NoticeBanner until replaced.
export interface StatusNotice {
  type: 'success' | 'error';
  message: string;
}

export const hrConsoleTabs = [
  { id: 'overview', label: 'Overview' },
  { id: 'employees', label: 'Employees' },
  { id: 'intelligence', label: 'Workforce Intelligence' },
  { id: 'attendance', label: 'Attendance' },
  { id: 'biometric', label: 'Biometric Attendance' },
  { id: 'screenshots', label: 'Screenshots' },
  { id: 'leaves', label: 'Leave Management' },
  { id: 'support', label: 'Support Tickets' },
  { id: 'salary', label: 'Salary & Deductions' },
  { id: 'reports', label: 'Reports' },
  { id: 'calendar', label: 'Holiday Calendar' },
  { id: 'settings', label: 'Settings' },
] as const;

export type HrConsoleTab = (typeof hrConsoleTabs)[number]['id'];

export function isHrConsoleTab(value: unknown): value is HrConsoleTab {
  return hrConsoleTabs.some((tab) => tab.id === value);
}

// Accounts the workforce figures count: active, and neither HR nor administrator.
export function isTrackedEmployee(employee: EmployeeRecord): boolean {
  const accountRole = (employee.account_role ?? 'employee').toLowerCase();
  return employee.is_active !== false && accountRole !== 'hr' && accountRole !== 'admin';
}
