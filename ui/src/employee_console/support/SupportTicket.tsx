// The "Need Support?" card of the right column and the ticket form it opens.
import { RequestDialog } from '../kit/RequestDialog';
import type { SupportTicketState, TicketPriority } from './use-support-ticket';

export function SupportCard({ onOpen }: { onOpen: () => void }) {
  return (
    <section className="ec-card ec-support" aria-label="Need Support?">
      <h3>Need Support?</h3>
      <p>If your tracking configuration or streaming connection has issues, dispatch a support ticket.</p>
      <button type="button" className="ec-primary ec-wide" onClick={onOpen}>
        Dispatch Support Ticket
      </button>
    </section>
  );
}

const priorities: TicketPriority[] = ['low', 'medium', 'high'];

export function SupportTicketDialog({ state }: { state: SupportTicketState }) {
  const locked = state.submitting || state.success;
  return (
    <RequestDialog
      title="Dispatch Support Ticket"
      labelledBy="ec-ticket-title"
      state={state}
      submitLabel="Submit Ticket"
      successText="✓ Ticket submitted successfully!"
    >
      <label className="ec-field">
        Subject *
        <input
          placeholder="Brief summary"
          value={state.form.subject}
          disabled={locked}
          onChange={(e) => state.change({ subject: e.target.value })}
        />
      </label>
      <label className="ec-field">
        Description *
        <textarea
          rows={4}
          placeholder="Details..."
          value={state.form.description}
          disabled={locked}
          onChange={(e) => state.change({ description: e.target.value })}
        />
      </label>
      <div className="ec-field">
        Priority
        <div style={{ display: 'flex', gap: 8 }}>
          {priorities.map((p) => (
            <button
              key={p}
              type="button"
              className={`ec-ghost ${state.form.priority === p ? 'ec-chosen' : ''}`}
              aria-pressed={state.form.priority === p}
              disabled={locked}
              onClick={() => state.change({ priority: p })}
            >
              {p.toUpperCase()}
            </button>
          ))}
        </div>
      </div>
    </RequestDialog>
  );
}
