// The Salary & Deductions tab's state, kept by the console across its loads: the search and the
// chosen period (which changes no figure: the records carry the current month's values only).
import { useState } from 'react';
import type { HrConsoleContext } from '../kit/console-context';

export interface SalaryTabState {
  search: string;
  setSearch: (value: string) => void;
  year: number;
  setYear: (value: number) => void;
  month: number; // 0-11
  setMonth: (value: number) => void;
}

export function useSalaryTab(_ctx: HrConsoleContext): SalaryTabState {
  const [search, setSearch] = useState('');
  const [year, setYear] = useState(() => new Date().getFullYear());
  const [month, setMonth] = useState(() => new Date().getMonth());
  return { search, setSearch, year, setYear, month, setMonth };
}
