// The Overview tab: period, search and tracking filter over a paged grid of employee cards, and
// the team's productivity and weekly hours charts.
import './overview.css';
import '../kit/parts.css';
import { useMemo } from 'react';
import { EmptyState } from '../kit/Feedback';
import { Pagination } from '../kit/Pagination';
import type { EmployeeRecord } from '../kit/types';
import { EmployeeCard } from './EmployeeCard';
import { OverviewCharts } from './OverviewCharts';
import { overviewEmployees, overviewEmptyState, overviewPeriods, pageCount, pageOf, type TrackingFilter } from './overview-grid';
import { trackedEmployees } from './summary-figures';
import type { OverviewState } from './use-overview';

export interface OverviewViewProps {
  overview: OverviewState;
  employees: EmployeeRecord[];
  isDarkMode: boolean;
  onAddEmployee: () => void;
  onOpenEmployee: (employee: EmployeeRecord) => void;
}

const filters: Array<[TrackingFilter, string]> = [
  ['all', 'All'],
  ['active', 'Active Now'],
  ['inactive', 'Not Tracking'],
];

export function OverviewView({ overview, employees, isDarkMode, onAddEmployee, onOpenEmployee }: OverviewViewProps) {
  const tracked = useMemo(() => trackedEmployees(employees), [employees]);
  const shown = useMemo(() => overviewEmployees(tracked, overview.search, overview.filter), [tracked, overview.search, overview.filter]);
  const pages = pageCount(shown.length);
  const page = Math.min(overview.page, pages);
  const empty = overviewEmptyState(tracked.length, shown.length, overview.search, overview.filter);

  return (
    <div className="hr-tab hr-overview">
      <div className="hr-toolbar">
        <div className="hr-segmented" role="group" aria-label="Period">
          {overviewPeriods.map((period) => (
            <button
              key={period}
              type="button"
              className={period === overview.period ? 'hr-chosen' : undefined}
              aria-pressed={period === overview.period}
              onClick={() => overview.setPeriod(period)}
            >
              {period.toUpperCase()}
            </button>
          ))}
        </div>
        <label className="hr-search">
          <span className="hr-label">Search</span>
          <input
            className="hr-input"
            type="search"
            placeholder="Name, email, role, or ID"
            value={overview.search}
            onChange={(event) => overview.setSearch(event.target.value)}
          />
        </label>
        <div className="hr-segmented" role="group" aria-label="Tracking filter">
          {filters.map(([value, label]) => (
            <button
              key={value}
              type="button"
              className={value === overview.filter ? 'hr-chosen' : undefined}
              aria-pressed={value === overview.filter}
              onClick={() => overview.setFilter(value)}
            >
              {label}
            </button>
          ))}
        </div>
      </div>

      {empty ? (
        <EmptyState
          icon="👥"
          title={empty.title}
          message={empty.message}
          action={empty.addAction ? { label: 'Add First Employee', onClick: onAddEmployee } : undefined}
        />
      ) : (
        <>
          <ul className="hr-overview-grid" aria-label="Employees">
            {pageOf(shown, page).map((employee) => (
              <li key={employee.id}>
                <EmployeeCard employee={employee} period={overview.period} onOpen={() => onOpenEmployee(employee)} />
              </li>
            ))}
          </ul>
          {pages > 1 && (
            <Pagination
              page={page}
              total={pages}
              onFirst={() => overview.setPage(1)}
              onPrev={() => overview.setPage(Math.max(1, page - 1))}
              onNext={() => overview.setPage(Math.min(pages, page + 1))}
              onLast={() => overview.setPage(pages)}
            />
          )}
        </>
      )}

      {tracked.length > 0 && <OverviewCharts tracked={tracked} teamHours={overview.teamHours} isDarkMode={isDarkMode} />}
    </div>
  );
}
