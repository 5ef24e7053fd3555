// The directory's view state: search, filters, page, the selected and the expanded rows.
import { useEffect, useMemo, useState } from 'react';
import type { EmployeeRecord } from '../kit/types';
import { directoryList, pageCount, pageSize, type AccountFilter, type ScreenshotFilter } from './employee-rules';

export interface Directory {
  search: string;
  setSearch: (text: string) => void;
  accountFilter: AccountFilter;
  setAccountFilter: (filter: AccountFilter) => void;
  screenshotFilter: ScreenshotFilter;
  setScreenshotFilter: (filter: ScreenshotFilter) => void;
  list: EmployeeRecord[];
  page: number;
  pages: number;
  setPage: (page: number) => void;
  rows: EmployeeRecord[];
  selected: Set<number>;
  selectedCount: number;
  toggleSelected: (id: number) => void;
  allVisibleSelected: boolean;
  toggleVisible: () => void;
  clearSelection: () => void;
  expanded: Set<number>;
  toggleExpanded: (id: number) => void;
}

function toggled(set: Set<number>, id: number): Set<number> {
  const next = new Set(set);
  if (next.has(id)) next.delete(id);
  else next.add(id);
  return next;
}

export function useDirectory(employees: EmployeeRecord[]): Directory {
  const [search, setSearchText] = useState('');
  const [accountFilter, setAccounts] = useState<AccountFilter>('active');
  const [screenshotFilter, setScreenshots] = useState<ScreenshotFilter>('all');
  const [page, setPageNumber] = useState(1);
  const [selected, setSelected] = useState<Set<number>>(() => new Set());
  const [expanded, setExpanded] = useState<Set<number>>(() => new Set());

  // Ids that left the list leave the selection and the expanded rows.
  useEffect(() => {
    const ids = new Set(employees.map((employee) => employee.id));
    const keep = (set: Set<number>) => ([...set].every((id) => ids.has(id)) ? set : new Set([...set].filter((id) => ids.has(id))));
    setSelected(keep);
    setExpanded(keep);
  }, [employees]);

  const list = useMemo(() => directoryList(employees, accountFilter, screenshotFilter, search), [employees, accountFilter, screenshotFilter, search]);
  const pages = pageCount(list.length);
  const shownPage = Math.min(page, Math.max(1, pages));
  const rows = list.slice((shownPage - 1) * pageSize, shownPage * pageSize);
  const allVisibleSelected = rows.length > 0 && rows.every((employee) => selected.has(employee.id));
  const selectedCount = useMemo(() => employees.filter((employee) => selected.has(employee.id)).length, [employees, selected]);

  return {
    search,
    setSearch: (text) => {
      setSearchText(text);
      setPageNumber(1);
    },
    accountFilter,
    setAccountFilter: (filter) => {
      setAccounts(filter);
      setPageNumber(1);
    },
    screenshotFilter,
    setScreenshotFilter: (filter) => {
      setScreenshots(filter);
      setPageNumber(1);
    },
    list,
    page: shownPage,
    pages,
    setPage: (next) => setPageNumber(Math.max(1, Math.min(next, Math.max(1, pages)))),
    rows,
    selected,
    selectedCount,
    toggleSelected: (id) => setSelected((set) => toggled(set, id)),
    allVisibleSelected,
    toggleVisible: () =>
      setSelected((set) => {
        const next = new Set(set);
        for (const employee of rows) {
          if (allVisibleSelected) next.delete(employee.id);
          else next.add(employee.id);
        }
        return next;
      }),
    clearSelection: () => setSelected(new Set()),
    expanded,
    toggleExpanded: (id) => setExpanded((set) => toggled(set, id)),
  };
}
