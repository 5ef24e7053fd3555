// The lists the console holds for all its tabs, each replaced by its loader.
import { useCallback, useMemo, useState } from 'react';
import type { HrListSetters, HrLoaderName, HrLoadStatus, HrLoadStatuses, HrSharedLists } from '../kit/console-context';
import type { AttendanceDay, CompanySettings, EmailSettings, Holiday, LeaveRequest, ManualHoursEntry, ScreenshotLibrary, SupportTicket, TeamHoursPoint } from '../kit/records';
import type { EmployeeRecord } from '../kit/types';

export interface HrData {
  lists: HrSharedLists;
  set: HrListSetters;
  loadStatus: HrLoadStatuses;
  trackLoad: (name: HrLoaderName, status: HrLoadStatus) => void;
}

export function useHrData(): HrData {
  const [employees, setEmployees] = useState<EmployeeRecord[]>([]);
  const [leaveRequests, setLeaveRequests] = useState<LeaveRequest[]>([]);
  const [holidays, setHolidays] = useState<Holiday[]>([]);
  const [companySettings, setCompanySettings] = useState<CompanySettings>({});
  const [emailSettings, setEmailSettings] = useState<EmailSettings>({});
  const [teamHours, setTeamHours] = useState<TeamHoursPoint[]>([]);
  const [supportTickets, setSupportTickets] = useState<SupportTicket[]>([]);
  const [manualHoursRequests, setManualHoursRequests] = useState<ManualHoursEntry[]>([]);
  const [screenshotLibrary, setScreenshotLibrary] = useState<ScreenshotLibrary>({ groups: [], error: null });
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
  const [loadStatus, setLoadStatus] = useState<HrLoadStatuses>({});
  const trackLoad = useCallback((name: HrLoaderName, status: HrLoadStatus) => setLoadStatus((all) => ({ ...all, [name]: status })), []);
  return { lists, set, loadStatus, trackLoad };
}
