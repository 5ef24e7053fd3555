// @vitest-environment node
import { describe, expect, it } from 'vitest';
import type { EmployeeRecord } from '../kit/types';
import {
  overviewEmployees,
  overviewEmptyState,
  pageCount,
  pageOf,
  productivityBars,
  readTeamHours,
  teamHoursAxisMax,
  workedForPeriod,
} from './overview-grid';
import { figureCards, teamFigures, trackedEmployees } from './team-figures';

// One organisation for every figure, card and chart row below.
const employees: EmployeeRecord[] = [
  {
    id: 1,
    name: 'Ama Perera',
    email: 'ama@veraro.test',
    role: 'Developer',
    status: 'active',
    workedToday: 3600,
    workedWeek: 18000,
    workedMonth: 72000,
    idleDurationToday: 600,
    productivityScore: 80,
    focusScore: 70,
    attendanceHistory: [{ workedSeconds: 28800 }, { workedSeconds: 1800 }],
  },
  {
    id: 2,
    name: 'Bimal  Silva',
    email: 'bimal@veraro.test',
    role: 'QA',
    status: 'idle',
    workedToday: 7260,
    idleDurationToday: 1500,
    productivityScore: 65,
    focusScore: 40,
  },
  { id: 3, name: 'Chathura Fernando', email: 'chathura@veraro.test', role: 'Designer', status: 'inactive', productivityScore: 50 },
  { id: 4, name: 'Designated HR', email: 'hr@veraro.test', account_role: 'HR', status: 'active', workedToday: 99999, productivityScore: 100 },
  { id: 5, name: 'System Admin', email: 'admin@veraro.test', account_role: 'admin', status: 'active', productivityScore: 100 },
  { id: 6, name: 'Left Company', email: 'left@veraro.test', is_active: false, status: 'active', workedToday: 500, productivityScore: 100 },
];
const leaveRequests = [{ status: 'Pending' }, { status: 'Approved' }, { status: 'Pending' }, { status: 'pending' }];
const tickets = [{ status: 'Open' }, { status: 'In Progress' }, { status: 'Resolved' }, { status: 'Closed' }, {}];

describe('team figures and cards', () => {
  it('count only tracked employees: active accounts that are neither HR nor administrators', () => {
    expect(trackedEmployees(employees).map((e) => e.id)).toEqual([1, 2, 3]);
  });

  it('give the seven cards their figures', () => {
    const cards = figureCards(teamFigures(employees, leaveRequests, tickets));
    expect(cards.map((c) => [c.title, c.value, c.note, c.marker])).toEqual([
      ['Active Now', '1', 'Tracking live', '🟢'],
      ['Idle Today', '0h 35m', 'Recorded idle time', '🟡'],
      ['Avg Productivity', '65%', 'Team average', '📈'],
      ['Worked Today', '3h 01m', 'Combined hours', '⏳'],
      ['Pending Leaves', '2', 'Awaiting action', '📋'],
      ['Open Tickets', '2', 'Needs HR attention', '!'],
      ['Total Developers', '3', 'Active registered staff', '👥'],
    ]);
  });

  it('read 0 everywhere for an organisation without tracked employees', () => {
    const figures = teamFigures(employees.slice(3), [], []);
    expect(figures).toEqual({
      tracked: 0,
      active: 0,
      idleToday: 0,
      workedToday: 0,
      averageProductivity: 0,
      pendingLeaves: 0,
      openTickets: 0,
    });
  });
});

describe('overview grid', () => {
  const tracked = trackedEmployees(employees);

  it.each([
    ['day', [3600, 7260, 0]],
    ['week', [18000, 0, 0]],
    ['month', [72000, 0, 0]],
    ['year', [30600, 0, 0]],
  ] as const)('worked time of the period %s', (period, seconds) => {
    expect(tracked.map((e) => workedForPeriod(e, period))).toEqual(seconds);
  });

  it.each([
    ['', 'all', [1, 2, 3]],
    ['', 'active', [1]],
    ['', 'inactive', [3]],
    ['silva', 'all', [2]],
    ['silva', 'active', []],
    ['  DESIGNER ', 'all', [3]],
    ['hr@veraro', 'all', []],
  ] as const)('search %j with the filter %s', (search, filter, ids) => {
    expect(overviewEmployees(tracked, search, filter).map((e) => e.id)).toEqual(ids);
  });

  it.each([
    [0, 0, '', 'all', 'No Employees Found'],
    [3, 0, 'zz', 'active', 'No employees match this search.'],
    [3, 0, ' ', 'active', 'No employees are currently tracking.'],
    [3, 0, '', 'inactive', 'No employees match this overview filter.'],
  ] as const)('empty grid with %i tracked, %i shown, search %j, filter %s', (trackedCount, shown, search, filter, text) => {
    const empty = overviewEmptyState(trackedCount, shown, search, filter);
    expect(empty && (trackedCount === 0 ? empty.title : empty.message)).toBe(text);
    expect(empty?.addAction).toBe(trackedCount === 0);
  });

  it('pages of eight', () => {
    const items = Array.from({ length: 17 }, (_, i) => i);
    expect([pageCount(0), pageCount(8), pageCount(9), pageCount(17)]).toEqual([1, 1, 2, 3]);
    expect(pageOf(items, 3)).toEqual([16]);
  });
});

describe('chart data', () => {
  it('productivity bars of the first twelve tracked employees under their first names', () => {
    expect(productivityBars(trackedEmployees(employees))).toEqual([
      { name: 'Ama', productivity: 80, focus: 70 },
      { name: 'Bimal', productivity: 65, focus: 40 },
      { name: 'Chathura', productivity: 50, focus: 0 },
    ]);
    const many = Array.from({ length: 15 }, (_, i) => ({ ...employees[0], id: i + 10 }));
    expect(productivityBars(many)).toHaveLength(12);
  });

  it('team hours rows, and an axis two hours above the highest', () => {
    const rows = readTeamHours([{ day: 'Mon', hours: 7.5 }, { day: 'Tue', hours: '6' }, { day: 'Wed' }, null]);
    expect(rows).toEqual([
      { day: 'Mon', hours: 7.5 },
      { day: 'Tue', hours: 6 },
      { day: 'Wed', hours: 0 },
    ]);
    expect(teamHoursAxisMax(rows)).toBe(9.5);
    expect(readTeamHours({ detail: 'no' })).toEqual([]);
    expect(teamHoursAxisMax([])).toBe(2);
  });
});
