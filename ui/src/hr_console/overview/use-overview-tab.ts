// The Overview tab's state, kept by the console across its loads: period, search, tracking
// filter and page of the grid.
import { useState } from 'react';
import type { HrConsoleContext } from '../kit/console-context';
import type { OverviewPeriod, TrackingFilter } from './overview-grid';

// The console's context is not needed: the lists the tab shows are the console's.
export function useOverviewTab(_ctx: HrConsoleContext) {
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

export type OverviewTabState = ReturnType<typeof useOverviewTab>;
