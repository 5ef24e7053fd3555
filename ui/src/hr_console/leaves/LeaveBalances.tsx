// "Leave Balances": what every employee has left of each kind, searched and paged.
import { useMemo } from 'react';
import type { HrConsoleContext } from '../kit/console-context';
import { EmptyState } from '../kit/Feedback';
import { SearchField } from '../kit/SearchField';
import { TablePager } from './TablePager';
import { leaveBalanceRows, recordsByEmployee, type HrLeavePolicy } from './hr-entitlement';
import { filterIndexed, indexBalances, pageOf } from './leave-view';
import type { PagedSearch } from './use-leaves-tab';

export interface LeaveBalancesProps {
  ctx: HrConsoleContext;
  balances: PagedSearch;
  policy: HrLeavePolicy;
  onAddEmployee: () => void;
}

export function LeaveBalances({ ctx, balances, policy, onAddEmployee }: LeaveBalancesProps) {
  const { leaveRequests, employees } = ctx.lists;
  const indexed = useMemo(() => indexBalances(leaveBalanceRows(employees, recordsByEmployee(leaveRequests), policy)), [employees, leaveRequests, policy]);
  const matching = useMemo(() => filterIndexed(indexed, balances.search), [indexed, balances.search]);
  const { shown, page, total } = pageOf(matching, balances.page);

  let body;
  if (employees.length === 0) {
    body = <EmptyState icon="👥" title="No Employees Found" message="Add employees to view their leave balances." action={{ label: 'Add Employee', onClick: onAddEmployee }} />;
  } else if (matching.length === 0) {
    body = <EmptyState icon="🔍" title="No Matching Balances" message="No leave balances match your current search." />;
  } else {
    body = (
      <>
        <table className="hr-table" aria-label="Leave balances">
          <thead>
            <tr>
              <th>Employee</th>
              <th>Role</th>
              <th>Annual</th>
              <th>Casual</th>
              <th>Medical</th>
              <th>Short Leave</th>
            </tr>
          </thead>
          <tbody>
            {shown.map(({ row }) => (
              <tr key={row.id}>
                <td>
                  <div>{row.name}</div>
                  <div className="hr-muted">{row.email}</div>
                </td>
                <td>{row.role}</td>
                <td>{row.annual}</td>
                <td>{row.casual}</td>
                <td>{row.medical}</td>
                <td>{row.short}</td>
              </tr>
            ))}
          </tbody>
        </table>
        <TablePager page={page} total={total} paging={balances} />
      </>
    );
  }

  return (
    <section className="hr-card" aria-label="Leave Balances">
      <div className="hr-leave-head">
        <h2>Leave Balances</h2>
        <SearchField value={balances.search} onChange={balances.setSearch} placeholder="Name, email, role, or ID" />
      </div>
      {body}
    </section>
  );
}
