// The Overview tab's state: period, search, tracking filter and page of the grid, and the rows
// of the team's weekly hours with their loader.
import { useCallback, useMemo, useState } from 'react';
import { apiPath, hrRequest } from '../kit/hr-api';
import type { EmployeeRecord } from '../kit/types';
import { readTeamHours, type OverviewPeriod, type TeamHoursPoint, type TrackingFilter } from './overview-grid';
import { teamFigures } from './summary-figures';

interface WithStatus {
  status?: string | null;
}

export function useOverview(token: string) {
  const [period, setPeriod] = useState<OverviewPeriod>('day');
  const [search, setSearchText] = useState('');
  const [filter, setFilterValue] = useState<TrackingFilter>('all');
  const [page, setPage] = useState(1);
  const [teamHours, setTeamHours] = useState<TeamHoursPoint[]>([]);

  // Never rejects: without a usable reply the chart shows its text for no data.
  const loadTeamHours = useCallback(async () => {
    try {
      const reply = await hrRequest(token, apiPath('analytics', 'team-hours'), { query: { period: 'week' } });
      setTeamHours(reply.ok ? readTeamHours(reply.body) : []);
    } catch (failure) {
      console.error('Failed to fetch team weekly hours:', failure);
      setTeamHours([]);
    }
  }, [token]);

  return {
    period,
    setPeriod,
    search,
    setSearch: (text: string) => {
      setSearchText(text);
      setPage(1);
    },
    filter,
    setFilter: (value: TrackingFilter) => {
      setFilterValue(value);
      setPage(1);
    },
    page,
    setPage,
    teamHours,
    loadTeamHours,
  };
}

export type OverviewState = ReturnType<typeof useOverview>;

// The team's figures, worked out again whenever one of the three lists changes.
export function useTeamFigures(employees: EmployeeRecord[], leaveRequests: WithStatus[], tickets: WithStatus[]) {
  return useMemo(() => teamFigures(employees, leaveRequests, tickets), [employees, leaveRequests, tickets]);
}
