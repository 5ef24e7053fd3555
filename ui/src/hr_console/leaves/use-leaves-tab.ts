// The Leave Management tab's state, kept by the console across its loads: the two searches and
// pages, the decisions, HR's own request and the reason templates. The list is the console's.
import { useState } from 'react';
import type { HrConsoleContext } from '../kit/console-context';
import { useHrLeaveForm, type HrLeaveRequestState } from './use-hr-leave-form';
import { useLeaveDecisions, type LeaveDecisions } from './use-leave-decisions';
import { useReasonTemplates, type ReasonTemplatesState } from './use-reason-templates';

export interface PagedSearch {
  search: string;
  setSearch: (text: string) => void;
  page: number;
  setPage: (page: number) => void;
}

function usePagedSearch(): PagedSearch {
  const [search, setSearchText] = useState('');
  const [page, setPage] = useState(1);
  return {
    search,
    setSearch: (text) => {
      setSearchText(text);
      setPage(1);
    },
    page,
    setPage,
  };
}

export interface LeavesTabState {
  requests: PagedSearch;
  balances: PagedSearch;
  decisions: LeaveDecisions;
  hrForm: HrLeaveRequestState;
  templates: ReasonTemplatesState;
}

export function useLeavesTab(ctx: HrConsoleContext): LeavesTabState {
  return {
    requests: usePagedSearch(),
    balances: usePagedSearch(),
    decisions: useLeaveDecisions(ctx),
    hrForm: useHrLeaveForm(ctx),
    templates: useReasonTemplates(ctx),
  };
}
