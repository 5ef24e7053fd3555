// The team's figures of the summary band, from the employee, leave and ticket lists.
import type { LeaveRequest, SupportTicket } from '../kit/records';
import { isTrackedEmployee, type EmployeeRecord } from '../kit/types';

export interface TeamFigures {
  tracked: number;
  active: number;
  idleToday: number;
  workedToday: number;
  averageProductivity: number;
  pendingLeaves: number;
  openTickets: number;
}

const numberOr0 = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

export function teamFigures(employees: EmployeeRecord[], leaveRequests: LeaveRequest[], tickets: SupportTicket[]): TeamFigures {
  const tracked = employees.filter(isTrackedEmployee);
  const productivity = tracked.reduce((sum, e) => sum + numberOr0(e.productivityScore), 0);
  return {
    tracked: tracked.length,
    active: tracked.filter((e) => e.status === 'active').length,
    idleToday: tracked.reduce((sum, e) => sum + numberOr0(e.idleDurationToday), 0),
    workedToday: tracked.reduce((sum, e) => sum + numberOr0(e.workedToday), 0),
    averageProductivity: tracked.length ? Math.round(productivity / tracked.length) : 0,
    pendingLeaves: leaveRequests.filter((r) => r.status === 'Pending').length,
    openTickets: tickets.filter((t) => t.status === 'Open' || t.status === 'In Progress').length,
  };
}
