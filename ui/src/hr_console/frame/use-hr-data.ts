// The lists the console holds for all its tabs, each replaced by its loader.
import { useMemo, useState } from 'react';
import type { HrListSetters, HrSharedLists } from '../kit/console-context';
import type { AttendanceDay, CompanySettings, EmailSettings, EmployeeScreenshots, Holiday, LeaveRequest, ManualHoursEntry, SupportTicket, TeamHoursPoint } from '../kit/records';
import type { EmployeeRecord } from '../kit/types';

export function useHrData(): { lists: HrSharedLists; set: HrListSetters } {
  const [employees, setEmployees] = useState<EmployeeRecord[]>([]);
  const [leaveRequests, setLeaveRequests] = useState<LeaveRequest[]>([]);
  const [holidays, setHolidays] = useState<Holiday[]>([]);
  const [companySettings, setCompanySettings] = useState<CompanySettings>({});
  const [emailSettings, setEmailSettings] = useState<EmailSettings>({});
  const [teamHours, setTeamHours] = useState<TeamHoursPoint[]>([]);
  const [supportTickets, setSupportTickets] = useState<SupportTicket[]>([]);
  const [manualHoursRequests, setManualHoursRequests] = useState<ManualHoursEntry[]>([]);
  const [screenshotLibrary, setScreenshotLibrary] = useState<EmployeeScreenshots[]>([]);
  const [attendanceDay, setAttendanceDay] = useState<AttendanceDay | null>(null);
  const [intelligenceEmployee, setIntelligenceEmployee] = useState<EmployeeRecord | null>(null);
  const lists: HrSharedLists = {
    employees,
    leaveRequests,
    holidays,
    companySettings,
    emailSettings,
    teamHours,
    supportTickets,
    manualHoursRequests,
    screenshotLibrary,
    attendanceDay,
    intelligenceEmployee,
  };
  // React keeps every setter the same for the component's life.
  const set = useMemo<HrListSetters>(
    () => ({
      setEmployees,
      setLeaveRequests,
      setHolidays,
      setCompanySettings,
      setEmailSettings,
      setTeamHours,
      setSupportTickets,
      setManualHoursRequests,
      setScreenshotLibrary,
      setAttendanceDay,
      setIntelligenceEmployee,
    }),
    [],
  );
  return { lists, set };
}
