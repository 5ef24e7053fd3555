// The Salary & Deductions tab: the payroll cards, and each employee's base salary, missing hours,
// deduction and net payable with the totals.
import { formatHoursMinutes } from '../../shared/hr-text';
import { EmployeeAvatar } from '../kit/EmployeeAvatar';
import { EmptyState } from '../kit/Feedback';
import type { HrConsoleContext } from '../kit/console-context';
import { employeeMatches } from '../kit/employee-search';
import { deductionText, monthNames, moneyText, payrollCurrency, payrollRow, payrollTotals, payrollYears } from './payroll';
import type { SalaryTabState } from './use-salary-tab';
import './salary.css';

export interface SalaryTabProps {
  ctx: HrConsoleContext;
  tab: SalaryTabState;
  onAddEmployee: () => void;
}

export function SalaryTab({ ctx, tab, onAddEmployee }: SalaryTabProps) {
  const employees = ctx.lists.employees;
  const currency = payrollCurrency(ctx.lists.companySettings);
  const rows = employees.filter((employee) => employeeMatches(employee, tab.search)).map(payrollRow);
  const totals = payrollTotals(rows);

  let body;
  if (employees.length === 0) {
    body = (
      <EmptyState
        icon="💰"
        title="No Salary Data"
        message="Add employees to view salary and deduction information."
        action={{ label: 'Add Employee', onClick: onAddEmployee }}
      />
    );
  } else if (rows.length === 0) {
    body = <EmptyState icon="🔍" title="No Matching Salary Data" message="No salary records match your current search." />;
  } else {
    body = (
      <table className="hr-table" aria-label="Salary and deductions">
        <thead>
          <tr>
            <th>Developer</th>
            <th>Base Salary</th>
            <th>Missing Hrs</th>
            <th>Deduction</th>
            <th>Net Payable</th>
            <th>Status</th>
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => (
            <tr key={row.employee.id}>
              <td>
                <div className="hr-salary-person">
                  <EmployeeAvatar employee={row.employee} size={36} />
                  <div>
                    <div className="hr-strong">{row.employee.name}</div>
                    <div className="hr-muted hr-small">{row.employee.role ?? ''}</div>
                  </div>
                </div>
              </td>
              <td className="hr-mono">{moneyText(currency, row.salary)}</td>
              <td className="hr-mono">{formatHoursMinutes(row.missingSeconds)}</td>
              <td className="hr-mono hr-tone-rose">{deductionText(currency, row.deduction)}</td>
              <td className="hr-mono hr-strong">{moneyText(currency, row.net)}</td>
              <td>
                <span className={`hr-chip ${row.status === 'Full Pay' ? 'hr-chip-emerald' : 'hr-chip-amber'}`}>{row.status}</span>
              </td>
            </tr>
          ))}
        </tbody>
        <tfoot>
          <tr className="hr-salary-total">
            <td>TOTAL</td>
            <td className="hr-mono">{moneyText(currency, totals.salary)}</td>
            <td />
            <td className="hr-mono hr-tone-rose">{deductionText(currency, totals.deduction)}</td>
            <td className="hr-mono">{moneyText(currency, totals.net)}</td>
            <td />
          </tr>
        </tfoot>
      </table>
    );
  }

  return (
    <section className="hr-card hr-tab" aria-label="Salary & Deductions">
      <div className="hr-salary-head">
        <h2>Salary &amp; Deductions</h2>
        <label className="hr-field">
          <span className="hr-label">Search</span>
          <input type="search" placeholder="Name, email, role, or ID" value={tab.search} onChange={(event) => tab.setSearch(event.target.value)} />
        </label>
        <label className="hr-field">
          <span className="hr-label">Year</span>
          <select value={tab.year} onChange={(event) => tab.setYear(Number(event.target.value))}>
            {payrollYears(new Date()).map((year) => (
              <option key={year} value={year}>
                {year}
              </option>
            ))}
          </select>
        </label>
        <label className="hr-field">
          <span className="hr-label">Month</span>
          <select value={tab.month} onChange={(event) => tab.setMonth(Number(event.target.value))}>
            {monthNames.map((name, month) => (
              <option key={name} value={month}>
                {name}
              </option>
            ))}
          </select>
        </label>
      </div>
      <p className="hr-muted hr-small">The backend gives this month&apos;s figures only: the period chosen here does not change them.</p>
      <div className="hr-salary-cards">
        <div className="hr-card">
          <div className="hr-label">Gross Payroll</div>
          <div className="hr-strong hr-mono">{moneyText(currency, totals.salary)}</div>
        </div>
        <div className="hr-card">
          <div className="hr-label">Total Deductions</div>
          <div className="hr-strong hr-mono hr-tone-rose">{moneyText(currency, totals.deduction)}</div>
        </div>
        <div className="hr-card">
          <div className="hr-label">Net Payable</div>
          <div className="hr-strong hr-mono hr-tone-emerald">{moneyText(currency, totals.net)}</div>
        </div>
      </div>
      {body}
    </section>
  );
}
