// The "Need Support?" card of the right column and the ticket form it opens.
import { Overlay } from '../frame/Overlay';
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
    <Overlay
      title="Dispatch Support Ticket"
      labelledBy="ec-ticket-title"
      onClose={state.close}
      footer={
        <>
          <button type="button" className="ec-ghost" disabled={state.submitting} onClick={state.close}>
            Cancel
          </button>
          <button type="button" className="ec-primary" disabled={locked} onClick={() => void state.submit()}>
            Submit Ticket
          </button>
        </>
      }
    >
      {state.success && <div className="ec-success">✓ Ticket submitted successfully!</div>}
      {state.error && (
        <div className="ec-error" role="alert">
          {state.error}
        </div>
      )}
      <label className="ec-field">
        Subject *
        <input
          placeholder="Brief summary"
          value={state.subject}
          disabled={locked}
          onChange={(e) => state.setSubject(e.target.value)}
        />
      </label>
      <label className="ec-field">
        Description *
        <textarea
          rows={4}
          placeholder="Details..."
          value={state.description}
          disabled={locked}
          onChange={(e) => state.setDescription(e.target.value)}
        />
      </label>
      <div className="ec-field">
        Priority
        <div style={{ display: 'flex', gap: 8 }}>
          {priorities.map((p) => (
            <button
              key={p}
              type="button"
              className={`ec-ghost ${state.priority === p ? 'ec-chosen' : ''}`}
              aria-pressed={state.priority === p}
              disabled={locked}
              onClick={() => state.setPriority(p)}
            >
              {p.toUpperCase()}
            </button>
          ))}
        </div>
      </div>
    </Overlay>
  );
}
