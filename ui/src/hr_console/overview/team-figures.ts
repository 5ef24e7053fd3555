// The team's figures of the console's summary band, drawn from the employee, leave-request and
// ticket lists, and the seven figure cards that show them.
import { formatHoursMinutes } from '../../shared/hr-text';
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

interface WithStatus {
  status?: string | null;
}

const seconds = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

// The employees whose time is tracked: active accounts that are neither HR nor administrators,
// in list order.
export function trackedEmployees(employees: EmployeeRecord[]): EmployeeRecord[] {
  return employees.filter(isTrackedEmployee);
}

export function teamFigures(employees: EmployeeRecord[], leaveRequests: WithStatus[], tickets: WithStatus[]): TeamFigures {
  const tracked = trackedEmployees(employees);
  const sum = (pick: (employee: EmployeeRecord) => unknown) => tracked.reduce((total, e) => total + seconds(pick(e)), 0);
  return {
    tracked: tracked.length,
    active: tracked.filter((e) => e.status === 'active').length,
    idleToday: sum((e) => e.idleDurationToday),
    workedToday: sum((e) => e.workedToday),
    averageProductivity: tracked.length ? Math.round(sum((e) => e.productivityScore) / tracked.length) : 0,
    pendingLeaves: leaveRequests.filter((r) => r.status === 'Pending').length,
    openTickets: tickets.filter((t) => t.status === 'Open' || t.status === 'In Progress').length,
  };
}

export type FigureTone = 'emerald' | 'amber' | 'accent' | 'purple' | 'blue' | 'slate';

export interface FigureCard {
  title: string;
  value: string;
  note: string;
  marker: string;
  tone: FigureTone;
  monospaced?: boolean;
}

export function figureCards(figures: TeamFigures): FigureCard[] {
  return [
    { title: 'Active Now', value: String(figures.active), note: 'Tracking live', marker: '🟢', tone: 'emerald' },
    {
      title: 'Idle Today',
      value: formatHoursMinutes(figures.idleToday),
      note: 'Recorded idle time',
      marker: '🟡',
      tone: 'amber',
      monospaced: true,
    },
    { title: 'Avg Productivity', value: `${figures.averageProductivity}%`, note: 'Team average', marker: '📈', tone: 'accent' },
    {
      title: 'Worked Today',
      value: formatHoursMinutes(figures.workedToday),
      note: 'Combined hours',
      marker: '⏳',
      tone: 'purple',
      monospaced: true,
    },
    { title: 'Pending Leaves', value: String(figures.pendingLeaves), note: 'Awaiting action', marker: '📋', tone: 'blue' },
    { title: 'Open Tickets', value: String(figures.openTickets), note: 'Needs HR attention', marker: '!', tone: 'amber' },
    { title: 'Total Developers', value: String(figures.tracked), note: 'Active registered staff', marker: '👥', tone: 'slate' },
  ];
}
