// "Manual Hours & Requests" at the foot of the attendance tab: the filters over every employee's
// requests and HR entries, one card each, and the panel's dialogs.
import { DatePicker } from '../kit/DatePicker';
import { ErrorBanner, NoticeBanner } from '../kit/Feedback';
import type { HrConsoleContext } from '../kit/console-context';
import { ManualDecisionDialogs } from './ManualDecisionDialogs';
import { ManualEntryCard } from './ManualEntryCard';
import { ManualEntryDialog } from './ManualEntryDialog';
import { filterManualHours } from './manual-hours-rules';
import type { ManualHoursState } from './use-manual-hours';
import './manual-hours.css';

export function ManualHoursPanel({ ctx, panel }: { ctx: HrConsoleContext; panel: ManualHoursState }) {
  const pending = panel.entries.filter((entry) => entry.status === 'Pending').length;
  const shown = filterManualHours(panel.entries, panel.filters);
  const byId = new Map(ctx.lists.employees.map((employee) => [employee.id, employee]));
  return (
    <section className="hr-card hr-manual" aria-label="Manual Hours & Requests">
      <div className="hr-manual-title">
        <div>
          <h3>
            Manual Hours &amp; Requests {pending > 0 && <span className="hr-chip hr-chip-amber">{pending} pending</span>}
          </h3>
          <p className="hr-muted hr-small">Add office activities or approve employee corrections. Approved time is included in attendance and reports.</p>
        </div>
        <button type="button" className="hr-secondary" disabled={panel.loading} onClick={() => void panel.refresh()}>
          {panel.loading ? 'Refreshing...' : 'Refresh'}
        </button>
      </div>
      <NoticeBanner status={panel.notice} />
      {panel.loadError && <ErrorBanner message={panel.loadError} onRetry={() => void panel.refresh()} />}
      <div className="hr-manual-filters">
        <label className="hr-field">
          <span className="hr-label">Search</span>
          <input type="search" placeholder="Employee, email, role, ID, or reason" value={panel.filters.search} onChange={(event) => panel.setFilter('search', event.target.value)} />
        </label>
        <label className="hr-field">
          <span className="hr-label">Status</span>
          <select value={panel.filters.status} onChange={(event) => panel.setFilter('status', event.target.value)}>
            <option value="Pending">Pending</option>
            <option value="Approved">Approved</option>
            <option value="Rejected">Rejected</option>
            <option value="all">All Statuses</option>
          </select>
        </label>
        <div className="hr-field">
          <span className="hr-label">Date</span>
          <DatePicker value={panel.filters.date} onChange={(date) => panel.setFilter('date', date)} isDarkMode={ctx.isDarkMode} placeholder="Filter date" />
        </div>
      </div>
      {panel.loading ? (
        <div className="hr-spinner" role="progressbar" aria-label="Loading manual hours" />
      ) : shown.length === 0 ? (
        <p className="hr-muted">No manual hours requests match these filters.</p>
      ) : (
        <ul className="hr-manual-list">
          {shown.map((entry) => (
            <ManualEntryCard
              key={entry.id}
              entry={entry}
              employee={byId.get(entry.employeeId)}
              acting={panel.actingId === entry.id}
              onEdit={() => panel.openEdit(entry)}
              onDelete={() => panel.openDelete(entry)}
              onApprove={() => panel.approve(entry)}
              onReject={() => panel.openReject(entry)}
            />
          ))}
        </ul>
      )}
      <ManualEntryDialog ctx={ctx} panel={panel} />
      <ManualDecisionDialogs panel={panel} />
    </section>
  );
}
