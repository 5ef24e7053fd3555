// The Manual Hours tab: the "Log Hours" box with the pending count and the employee's requests.
import { createdOn, statusTag } from '../kit/request-status';
import { formatTime12h } from './manual-hours-rules';
import type { ManualHoursEntry } from './use-manual-hours';

export function ManualHoursTab({ requests, onLogHours }: { requests: ManualHoursEntry[]; onLogHours: () => void }) {
  const pending = requests.filter((r) => r.status === 'Pending').length;
  return (
    <div className="ec-list">
      <div className="ec-item">
        <div>
          <h3>Log Manual Hours</h3>
          <div className="ec-muted">Request extra hours (overtime, corrections) for HR approval.</div>
          <div style={{ marginTop: 8 }}>
            <span className={`ec-tag ${pending > 0 ? 'ec-tag-amber' : 'ec-tag-green'}`}>{pending} Pending</span>
            <span className="ec-small ec-muted">Approved hours will be added to your worked time.</span>
          </div>
        </div>
        <button type="button" className="ec-primary" onClick={onLogHours}>
          + Log Hours
        </button>
      </div>
      <h3>📋 My Manual Hours Requests</h3>
      {requests.length === 0 ? (
        <div className="ec-empty">
          <strong>No manual hours requests yet</strong>
          Click "Log Hours" to submit a request.
        </div>
      ) : (
        requests.map((r, i) => (
          <article key={`${String(r.id)}-${i}`} className="ec-item" aria-label={`Manual hours ${r.date}`}>
            <div>
              <span className="ec-mono">{r.date}</span>{' '}
              {r.start_time && r.end_time && (
                <span>
                  {formatTime12h(r.start_time)} - {formatTime12h(r.end_time)}
                </span>
              )}{' '}
              <span className="ec-tag ec-tag-purple">
                {r.hours} hour{r.hours === 1 ? '' : 's'}
              </span>
              <span className={`ec-tag ${statusTag(r.status)}`}>{r.status}</span>
              <div>{r.reason}</div>
              <div className="ec-small ec-muted">
                Submitted on {createdOn(r.created_at)}
                {r.approved_at ? ` · Approved on ${createdOn(r.approved_at)}` : ''}
              </div>
            </div>
            {r.status === 'Pending' && <span className="ec-small ec-muted">Awaiting HR approval</span>}
          </article>
        ))
      )}
    </div>
  );
}
