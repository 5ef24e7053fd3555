// The Overview tab: period, search and tracking filter over a paged grid of employee cards, and
// the team's productivity and weekly hours charts.
import './overview.css';
import { useMemo } from 'react';
import { ChoiceButtons } from '../kit/ChoiceButtons';
import type { HrConsoleContext } from '../kit/console-context';
import { EmptyState } from '../kit/Feedback';
import { Pagination } from '../kit/Pagination';
import { SearchField } from '../kit/SearchField';
import type { EmployeeRecord } from '../kit/types';
import { EmployeeCard } from './EmployeeCard';
import { OverviewCharts } from './OverviewCharts';
import { overviewEmployees, overviewEmptyState, overviewPeriods, pageCount, pageOf, type TrackingFilter } from './overview-grid';
import { trackedEmployees } from './team-figures';
import type { OverviewTabState } from './use-overview-tab';

export interface OverviewTabProps {
  ctx: HrConsoleContext;
  tab: OverviewTabState;
  // Opens the employee creation dialog.
  onAddEmployee: () => void;
}

const filters: ReadonlyArray<readonly [TrackingFilter, string]> = [
  ['all', 'All'],
  ['active', 'Active Now'],
  ['inactive', 'Not Tracking'],
];

export function OverviewTab({ ctx, tab: overview, onAddEmployee }: OverviewTabProps) {
  const { employees, teamHours } = ctx.lists;
  // A card opens Workforce Intelligence with its employee.
  const onOpenEmployee = (employee: EmployeeRecord) => {
    ctx.set.setIntelligenceEmployee(employee);
    ctx.openTab('intelligence');
  };
  const tracked = useMemo(() => trackedEmployees(employees), [employees]);
  const shown = useMemo(() => overviewEmployees(tracked, overview.search, overview.filter), [tracked, overview.search, overview.filter]);
  const pages = pageCount(shown.length);
  const page = Math.min(overview.page, pages);
  const empty = overviewEmptyState(tracked.length, shown.length, overview.search, overview.filter);

  return (
    <div className="hr-tab hr-overview">
      <div className="hr-toolbar">
        <ChoiceButtons label="Period" choices={overviewPeriods.map((p) => [p, p.toUpperCase()] as const)} value={overview.period} onChange={overview.setPeriod} />
        <SearchField value={overview.search} onChange={overview.setSearch} placeholder="Name, email, role, or ID" />
        <ChoiceButtons label="Tracking filter" choices={filters} value={overview.filter} onChange={overview.setFilter} />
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

      {tracked.length > 0 && <OverviewCharts tracked={tracked} teamHours={teamHours} isDarkMode={ctx.isDarkMode} />}
    </div>
  );
}
