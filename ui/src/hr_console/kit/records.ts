// Backend records that more than one HR tab reads. Each tab's own module reads its records in
// full; the fields here are the ones the tabs share.

// One leave day (GET /leave/requests) in the console's normalised form: each field read from
// whichever of the backend's names it came under (leaves/leave-records.ts).
export interface LeaveRequest {
  id: string;
  requestGroupId?: string;
  employeeId: number;
  employeeName: string;
  type: string;
  date: string;
  hours?: number;
  medicalLeaveDuration?: string;
  specialLeaveType?: string;
  specialLeaveOther?: string;
  status: string;
  reason: string;
  rejectionReason: string;
  createdAt: string;
}

// One item of the company calendar (GET /holidays).
export interface Holiday {
  id: number;
  date: string;
  name: string;
  type?: string;
  category?: string;
  status?: string;
  office_leave?: boolean;
  description?: string;
  [field: string]: unknown;
}

// The organisation's policy (GET /settings), camelCase keys with their defaults.
export type CompanySettings = Record<string, unknown>;

// The backend's mail channel (GET /settings/email).
export type EmailSettings = Record<string, unknown>;

// One row of GET /analytics/team-hours.
export interface TeamHoursPoint {
  day: string;
  hours: number;
}

// One support ticket (GET /support/hr/tickets).
export interface SupportTicket {
  id: number;
  status?: string;
  [field: string]: unknown;
}

// One manual-hours request or HR entry (GET /hours/hr/manual-requests), each field under one name.
export interface ManualHoursEntry {
  id: number;
  employeeId: number;
  employeeName: string;
  employeeEmail: string;
  employeeRole: string;
  date: string;
  startTime: string | null;
  endTime: string | null;
  hours: number;
  reason: string;
  activityType: string | null;
  notes: string | null;
  entrySource: 'hr' | 'employee';
  createdById: number | null;
  createdByName: string | null;
  status: string;
  rejectionReason: string;
  createdAt: string;
  approvedAt: string | null;
  updatedAt: string | null;
}

// One screenshot of the library: `image_url` is an absolute address or a path under /static/.
export interface HrScreenshot {
  id: number;
  image_url: string;
  captured_at?: string | null;
  active_app?: string | null;
  window_title?: string | null;
  session_id?: number | null;
}

export interface ScreenshotOwner {
  id: number;
  name: string;
  email: string;
  role: string;
}

// One employee's group of the screenshot library (GET /tracking/hr/screenshots).
export interface EmployeeScreenshots {
  employee: ScreenshotOwner;
  screenshots: HrScreenshot[];
}

// The library with the error of its last load, which the Screenshots tab shows itself.
export interface ScreenshotLibrary {
  groups: EmployeeScreenshots[];
  error: string | null;
}

// The attendance of one employee on one day (GET /attendance/day), in its camelCase form.
export type { AttendanceDay } from '../../shared/attendance-records';
