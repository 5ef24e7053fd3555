// "Leave Requests": search, the buttons, the decision error and the paged table of ranges.
import { useMemo } from 'react';
import type { HrConsoleContext } from '../kit/console-context';
import { EmptyState, ErrorBanner } from '../kit/Feedback';
import { SearchField } from '../kit/SearchField';
import { TablePager } from './TablePager';
import { recordsByEmployee, type HrLeavePolicy } from './hr-entitlement';
import { LeaveRangeRow } from './LeaveRangeRow';
import { employeesById, filterIndexed, indexRanges, pageOf } from './leave-view';
import type { LeavesTabState } from './use-leaves-tab';

export function LeaveRequests({ ctx, tab, policy }: { ctx: HrConsoleContext; tab: LeavesTabState; policy: HrLeavePolicy }) {
  const { leaveRequests, employees } = ctx.lists;
  const { requests, decisions, hrForm } = tab;
  const indexed = useMemo(() => indexRanges(leaveRequests, employeesById(employees)), [leaveRequests, employees]);
  const byEmployee = useMemo(() => recordsByEmployee(leaveRequests), [leaveRequests]);
  const matching = useMemo(() => filterIndexed(indexed, requests.search), [indexed, requests.search]);
  const { shown, page, total } = pageOf(matching, requests.page);

  let body;
  if (leaveRequests.length === 0) {
    body = (
      <EmptyState
        icon="🗓️"
        title="No Leave Requests"
        message="No leave requests have been submitted yet. Click the button above to create a new leave request."
        action={{ label: 'Create Leave Request', onClick: hrForm.openForm }}
      />
    );
  } else if (matching.length === 0) {
    body = <EmptyState icon="🔍" title="No Matching Requests" message="No leave requests match your current search." />;
  } else {
    body = (
      <>
        <table className="hr-table hr-leave-table" aria-label="Leave requests">
          <thead>
            <tr>
              <th>Employee</th>
              <th>Type</th>
              <th>Available Leave</th>
              <th>Date</th>
              <th>Reason</th>
              <th>Status</th>
              <th>Actions</th>
            </tr>
          </thead>
          <tbody>
            {shown.map(({ range, employee }) => (
              <LeaveRangeRow key={range.ids.join(',')} range={range} employee={employee} byEmployee={byEmployee} policy={policy} decisions={decisions} />
            ))}
          </tbody>
        </table>
        <TablePager page={page} total={total} paging={requests} />
      </>
    );
  }

  return (
    <section className="hr-card" aria-label="Leave Requests">
      <div className="hr-leave-head">
        <h2>Leave Requests</h2>
        <SearchField value={requests.search} onChange={requests.setSearch} placeholder="Employee, type, status, or date" />
        <button type="button" className="hr-secondary" onClick={() => void tab.templates.openReasonTemplates()}>
          Manage Leave Reasons
        </button>
        <button type="button" className="hr-primary" onClick={hrForm.openForm}>
          + New Request
        </button>
      </div>
      {decisions.decisionError && <ErrorBanner message={decisions.decisionError} onRetry={decisions.clearDecisionError} />}
      {body}
    </section>
  );
}
