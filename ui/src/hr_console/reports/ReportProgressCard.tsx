// The progress report's status card, in the tab and in the dialog: hidden unless a report is
// being made or has ended with a notice.
import type { StatusNotice } from '../kit';

export function ReportProgressCard({ busy, status }: { busy: boolean; status: StatusNotice | null }) {
  if (busy) {
    return (
      <div className="hr-report-progress hr-report-busy" role="status">
        <div className="hr-report-bar" aria-hidden="true" />
        <span className="hr-report-spinner" aria-hidden="true" />
        <div>
          <p className="hr-strong">Creating PDF report</p>
          <p className="hr-muted hr-small">Collecting attendance, leave data, and saving the PDF...</p>
        </div>
      </div>
    );
  }
  if (!status) return null;
  const success = status.type === 'success';
  return (
    <div
      className={`hr-report-progress ${success ? 'hr-report-done' : 'hr-report-failed'}`}
      role={success ? 'status' : 'alert'}
    >
      <span className="hr-report-mark" aria-hidden="true">
        {success ? '✓' : '!'}
      </span>
      <div>
        <p className="hr-strong">{success ? 'Download complete' : 'Report failed'}</p>
        <p className="hr-small">{status.message}</p>
      </div>
    </div>
  );
}
