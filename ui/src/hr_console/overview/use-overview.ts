// The Overview tab's state: period, search, tracking filter and page of the grid.
import { useState } from 'react';
import type { OverviewPeriod, TrackingFilter } from './overview-grid';

export function useOverview() {
  const [period, setPeriod] = useState<OverviewPeriod>('day');
  const [search, setSearchText] = useState('');
  const [filter, setFilterValue] = useState<TrackingFilter>('all');
  const [page, setPage] = useState(1);
  return {
    period,
    setPeriod,
    search,
    // A new search or filter starts again on the first page.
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
  };
}

export type OverviewState = ReturnType<typeof useOverview>;
