// The Reports tab: the Employee Progress Report (configured in its dialog) and the Employee
// Details Report of one employee or of all, both saved as PDFs by the host.
import { toDateKey } from '../../shared/time';
import type { HrConsoleContext } from '../kit/console-context';
import { NoticeBanner } from '../kit';
import { ProgressReportDialog } from './ProgressReportDialog';
import { ReportProgressCard } from './ReportProgressCard';
import type { ReportsTabState } from './use-reports-tab';
import './reports.css';

export interface ReportsTabProps {
  ctx: HrConsoleContext;
  tab: ReportsTabState;
}

function Spinning({ busy, busyText, text }: { busy: boolean; busyText: string; text: string }) {
  if (!busy) return <>{text}</>;
  return (
    <>
      <span className="hr-report-spinner hr-report-spinner-small" aria-hidden="true" /> {busyText}
    </>
  );
}

function ReportCardHead({ kicker, title, badge }: { kicker: string; title: string; badge: string }) {
  return (
    <div className="hr-report-card-head">
      <div>
        <p className="hr-report-kicker">{kicker}</p>
        <h3>{title}</h3>
      </div>
      <span className="hr-report-badge" aria-hidden="true">
        {badge}
      </span>
    </div>
  );
}

export function ReportsTab({ ctx, tab: reports }: ReportsTabProps) {
  const employees = ctx.lists.employees;
  const detailsLocked = reports.detailsBusy || employees.length === 0;
  return (
    <section className="hr-reports" aria-labelledby="hr-reports-title">
      <header>
        <h2 id="hr-reports-title">Reports</h2>
        <p className="hr-muted">Generate workforce progress and employee-information PDF reports.</p>
      </header>
      <ReportProgressCard busy={reports.progressBusy} status={reports.progressStatus} />
      <NoticeBanner status={reports.detailsStatus} />
      <div className="hr-report-cards">
        <article className="hr-card hr-report-card" aria-label="Employee Progress Report">
          <ReportCardHead kicker="Workforce performance" title="Employee Progress Report" badge="↗" />
          <p>
            The existing HR report with attendance, worked and missing time, idle activity, and productivity rankings.
          </p>
          <p className="hr-muted hr-small">
            Choose Today, Week, Month, Year, a specific day, or a custom month before creating the PDF.
          </p>
          <button type="button" className="hr-primary" disabled={reports.progressBusy} onClick={reports.openDialog}>
            <Spinning busy={reports.progressBusy} busyText="Preparing Report..." text="Configure Progress Report" />
          </button>
        </article>
        <article className="hr-card hr-report-card" aria-label="Employee Details Report">
          <ReportCardHead kicker="Employee records" title="Employee Details Report" badge="ID" />
          <p>
            Profile, contact, designation, joining date, employment status, address, salary, and screenshot-policy
            information.
          </p>
          <label className="hr-field">
            <span className="hr-label">Report Scope</span>
            <select
              value={String(reports.detailsScope)}
              disabled={detailsLocked}
              onChange={(event) => reports.chooseScope(event.target.value === 'all' ? 'all' : Number(event.target.value))}
            >
              <option value="all">All Employees ({employees.length})</option>
              {employees.map((employee) => (
                <option key={employee.id} value={String(employee.id)}>
                  #{employee.id} - {employee.name}
                </option>
              ))}
            </select>
          </label>
          <button
            type="button"
            className="hr-primary"
            disabled={detailsLocked}
            onClick={() => void reports.generateEmployeeDetailsReport()}
          >
            <Spinning busy={reports.detailsBusy} busyText="Creating PDF..." text="Generate Employee Details PDF" />
          </button>
        </article>
      </div>
      {reports.dialogOpen && <ProgressReportDialog reports={reports} todayKey={toDateKey(new Date())} isDarkMode={ctx.isDarkMode} />}
    </section>
  );
}
