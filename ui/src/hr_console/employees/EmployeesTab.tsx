// The Employees tab: the employee directory with its search, filters, selection, screenshot
// policy and pages.
import type { HrConsoleContext } from '../kit/console-context';
import { EmptyState, NoticeBanner } from '../kit/Feedback';
import { FormField } from '../kit/FormField';
import { Pagination } from '../kit/Pagination';
import { EmployeeRow } from './EmployeeRow';
import type { AccountFilter, ScreenshotFilter } from './employee-rules';
import type { EmployeesTabState } from './use-employees-tab';
import './employees.css';

export { EmployeeDialogs } from './EmployeeDialogs';

function DirectoryRows({ tab }: { tab: EmployeesTabState }) {
  const { directory, policy, reset, edit } = tab;
  const nothingSelected = directory.selected.size === 0 || policy.busy;
  return (
    <>
      <div className="hr-employee-selection">
        <label className="hr-check">
          <input type="checkbox" checked={directory.allVisibleSelected} onChange={directory.toggleVisible} />
          Select visible
        </label>
        <span className="hr-muted">{`${directory.selectedCount} selected`}</span>
        <div className="hr-row-buttons hr-employee-selection-buttons">
          <button type="button" className="hr-secondary" disabled={nothingSelected} onClick={() => void policy.apply(true)}>
            Enable Screenshots
          </button>
          <button type="button" className="hr-secondary" disabled={nothingSelected} onClick={() => void policy.apply(false)}>
            {policy.busy ? 'Updating...' : 'Disable Screenshots'}
          </button>
        </div>
      </div>
      <ul className="hr-employee-list" aria-label="Employee directory">
        {directory.rows.map((employee) => (
          <EmployeeRow
            key={employee.id}
            employee={employee}
            selected={directory.selected.has(employee.id)}
            expanded={directory.expanded.has(employee.id)}
            resetting={reset.resettingId === employee.id}
            onToggleSelected={() => directory.toggleSelected(employee.id)}
            onToggleExpanded={() => directory.toggleExpanded(employee.id)}
            onEdit={() => edit.show(employee)}
            onViewWorkforce={() => tab.viewWorkforceDetails(employee)}
            onResetDevice={() => reset.open(employee)}
          />
        ))}
      </ul>
      {directory.pages > 1 && (
        <Pagination
          page={directory.page}
          total={directory.pages}
          onFirst={() => directory.setPage(1)}
          onPrev={() => directory.setPage(directory.page - 1)}
          onNext={() => directory.setPage(directory.page + 1)}
          onLast={() => directory.setPage(directory.pages)}
        />
      )}
    </>
  );
}

export function EmployeesTab({ ctx, tab }: { ctx: HrConsoleContext; tab: EmployeesTabState }) {
  const { directory, policy, reset } = tab;
  return (
    <section className="hr-card hr-tab" aria-label="Employees">
      <div>
        <h2 className="hr-tab-title">Employee Directory</h2>
        <p className="hr-muted">Personal information for employees currently registered in the system.</p>
      </div>
      <div className="hr-employee-filters">
        <FormField label="Search">
          <input type="search" value={directory.search} placeholder="Name, email, role, ID, or screenshot" onChange={(event) => directory.setSearch(event.target.value)} />
        </FormField>
        <FormField label="Accounts">
          <select value={directory.accountFilter} onChange={(event) => directory.setAccountFilter(event.target.value as AccountFilter)}>
            <option value="active">Active employees</option>
            <option value="inactive">Inactive employees</option>
            <option value="all">All accounts</option>
          </select>
        </FormField>
        <FormField label="Screenshots">
          <select value={directory.screenshotFilter} onChange={(event) => directory.setScreenshotFilter(event.target.value as ScreenshotFilter)}>
            <option value="all">All screenshot policies</option>
            <option value="enabled">Screenshots On</option>
            <option value="disabled">Screenshots Off</option>
          </select>
        </FormField>
      </div>
      <NoticeBanner status={reset.notice} />
      <NoticeBanner status={policy.notice} />
      {ctx.lists.employees.length === 0 ? (
        <EmptyState
          icon="👥"
          title="No Employees Found"
          message="There are no employees in the system yet. Add an employee to populate this directory."
          action={{ label: 'Add Employee', onClick: tab.openCreate }}
        />
      ) : directory.list.length === 0 ? (
        <EmptyState icon="🔍" title="No Matching Employees" message="No employees match your current search." />
      ) : (
        <DirectoryRows tab={tab} />
      )}
    </section>
  );
}
