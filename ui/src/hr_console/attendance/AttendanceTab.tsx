// The Attendance tab: one employee's day as the backend computed it (status, times, tracking
// and manual sessions, fingerprint punches), chosen by employee and date.
import './attendance.css';
import type { ReactNode } from 'react';
import { toDateKey } from '../../shared/time';
import type { HrConsoleContext } from '../kit/console-context';
import { EmployeeSelect } from '../kit/EmployeeSelect';
import { EmptyState, ErrorBanner } from '../kit/Feedback';
import { AttendanceDayView } from './AttendanceDayView';
import { attendanceChoices } from './attendance-view';
import type { AttendanceTabState } from './use-attendance-tab';

export interface AttendanceTabProps {
  ctx: HrConsoleContext;
  tab: AttendanceTabState;
  // Opens the manual-hours dialog with the employee and date preset; without it the button is
  // not offered.
  onManualLogHours?: (employeeId: number, date: string) => void;
  // The manual-hours section beneath the day.
  children?: ReactNode;
}

export function AttendanceTab({ ctx, tab: attendance, onManualLogHours, children }: AttendanceTabProps) {
  const { employees } = ctx.lists;
  const { day } = attendance;
  return (
    <div className="hr-tab hr-attendance">
      <div className="hr-card hr-toolbar hr-attendance-toolbar">
        <div className="hr-attendance-select">
          <EmployeeSelect
            value={attendance.employeeId}
            employees={attendanceChoices(employees, attendance.search, attendance.employeeId)}
            query={attendance.search}
            onQueryChange={attendance.setSearch}
            onChange={attendance.selectEmployee}
            isDarkMode={ctx.isDarkMode}
            inputCls="hr-input"
          />
        </div>
        <input
          className="hr-input hr-attendance-date"
          type="date"
          aria-label="Attendance date"
          max={toDateKey(new Date())}
          value={attendance.date}
          onChange={(event) => attendance.setDate(event.target.value)}
        />
        <span className="hr-muted">{`${day?.sessions.length ?? 0} sessions`}</span>
        {onManualLogHours && (
          <button type="button" className="hr-primary" onClick={() => onManualLogHours(attendance.employeeId, attendance.date)}>
            + Manual Log Hours
          </button>
        )}
      </div>
      {attendance.error && <ErrorBanner message={attendance.error} onRetry={() => void attendance.reload()} />}
      {!attendance.employeeId ? (
        <EmptyState
          icon="🗓️"
          title="Select an Employee"
          message="Please select an employee from the dropdown to view their attendance records."
        />
      ) : attendance.loading ? (
        <div className="hr-spinner" role="progressbar" aria-label="Loading attendance" />
      ) : (
        day && !attendance.error && <AttendanceDayView day={day} />
      )}
      {children}
    </div>
  );
}
