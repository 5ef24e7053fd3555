// One support ticket: its badges, number, subject, time, text, sender and the status select.
import type { SupportTicket } from '../kit/records';
import { ticketCreatedText, ticketStatuses } from './ticket-rules';

const priorityTone = (priority: unknown) => (priority === 'high' ? 'rose' : priority === 'medium' ? 'amber' : 'sky');
const statusTone = (status: unknown) => (status === 'Open' ? 'rose' : status === 'In Progress' ? 'amber' : status === 'Resolved' ? 'emerald' : 'slate');
const text = (value: unknown) => (value === undefined || value === null ? '' : String(value));

export function TicketCard({ ticket, updating, onChangeStatus }: { ticket: SupportTicket; updating: boolean; onChangeStatus: (status: string) => void }) {
  const status = text(ticket.status);
  return (
    <li className="hr-ticket" aria-label={`Ticket #${ticket.id}`}>
      <div className="hr-ticket-head">
        <span className={`hr-chip hr-chip-${priorityTone(ticket.priority)}`}>{text(ticket.priority).toUpperCase()}</span>
        <span className={`hr-chip hr-chip-${statusTone(ticket.status)}`}>{status.toUpperCase()}</span>
        <span className="hr-muted hr-mono">#{ticket.id}</span>
        <span className="hr-muted hr-small hr-ticket-time">{ticketCreatedText(ticket.created_at)}</span>
      </div>
      <h3 className="hr-ticket-subject">{text(ticket.subject)}</h3>
      <p className="hr-ticket-text">{text(ticket.description)}</p>
      <div className="hr-ticket-foot">
        <div>
          <div className="hr-strong">{text(ticket.employee_name)}</div>
          <div className="hr-muted hr-small">
            {text(ticket.employee_email)} · Employee #{text(ticket.employee_id)}
          </div>
        </div>
        <label className="hr-field hr-ticket-status">
          <span className="hr-label">Update status</span>
          <select value={status} disabled={updating} onChange={(event) => onChangeStatus(event.target.value)}>
            {ticketStatuses.map((value) => (
              <option key={value} value={value}>
                {value}
              </option>
            ))}
          </select>
        </label>
      </div>
    </li>
  );
}
