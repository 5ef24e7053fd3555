// "Download HR Report": the period choice of the progress report and its creation. While a
// report is being made nothing closes the dialog and every button waits.
import { useId } from 'react';
import { DatePicker, FormField } from '../kit';
import { ReportProgressCard } from './ReportProgressCard';
import { reportPeriodChoices } from './report-period';
import type { ReportsTabState } from './use-reports-tab';

export interface ProgressReportDialogProps {
  reports: ReportsTabState;
  todayKey: string;
  isDarkMode: boolean;
}

export function ProgressReportDialog({ reports, todayKey, isDarkMode }: ProgressReportDialogProps) {
  const titleId = useId();
  const noteId = useId();
  const busy = reports.progressBusy;
  return (
    <div className="hr-overlay" onClick={reports.closeDialog}>
      <div
        className="hr-dialog hr-report-dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        onClick={(event) => event.stopPropagation()}
      >
        <div className="hr-dialog-head hr-report-dialog-head">
          <div>
            <h2 id={titleId}>Download HR Report</h2>
            <p className="hr-muted">Choose the reporting period before creating the PDF.</p>
          </div>
          <button type="button" className="hr-dialog-close" aria-label="Close" disabled={busy} onClick={reports.closeDialog}>
            x
          </button>
        </div>
        <div className="hr-report-periods">
          {reportPeriodChoices.map((choice) => (
            <button
              key={choice.id}
              type="button"
              className={reports.periodId === choice.id ? 'hr-report-period hr-report-period-chosen' : 'hr-report-period'}
              aria-pressed={reports.periodId === choice.id}
              aria-label={choice.label}
              aria-describedby={`${noteId}-${choice.id}`}
              disabled={busy}
              onClick={() => reports.choosePeriod(choice.id)}
            >
              <span className="hr-strong">{choice.label}</span>
              <span className="hr-muted hr-small" id={`${noteId}-${choice.id}`}>
                {choice.note}
              </span>
            </button>
          ))}
        </div>
        {reports.periodId === 'day' && (
          <FormField label="Report Date">
            <DatePicker value={reports.reportDay} onChange={reports.setReportDay} isDarkMode={isDarkMode} max={todayKey} />
          </FormField>
        )}
        {reports.periodId === 'custom_month' && (
          <FormField label="Report Month">
            <input
              type="month"
              value={reports.reportMonth}
              max={todayKey.slice(0, 7)}
              disabled={busy}
              onChange={(event) => reports.setReportMonth(event.target.value)}
            />
          </FormField>
        )}
        <p className="hr-muted hr-small">
          Worked and missing time are calculated for the selected range. Screenshot and leave counts are filtered by date.
          Historical idle time is shown as N/A unless the selected period is today.
        </p>
        <ReportProgressCard busy={busy} status={reports.progressStatus} />
        <div className="hr-dialog-foot hr-report-actions">
          <button type="button" className="hr-secondary" disabled={busy} onClick={reports.closeDialog}>
            Cancel
          </button>
          <button type="button" className="hr-primary hr-report-start" disabled={busy} onClick={() => void reports.generateProgressReport()}>
            {busy ? (
              <>
                <span className="hr-report-spinner hr-report-spinner-small" aria-hidden="true" /> Preparing PDF...
              </>
            ) : (
              'Create PDF Report'
            )}
          </button>
        </div>
      </div>
    </div>
  );
}
