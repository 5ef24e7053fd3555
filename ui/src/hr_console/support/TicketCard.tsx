// One support ticket: its badges, number, subject, time, text, sender and the status select.
// A long subject and a long description are folded to a few lines, with a button that shows them
// whole.
import { useId, useLayoutEffect, useRef, useState } from 'react';
import type { SupportTicket } from '../kit/records';
import { ticketCreatedText, ticketStatuses } from './ticket-rules';

const priorityTone = (priority: unknown) => (priority === 'high' ? 'rose' : priority === 'medium' ? 'amber' : 'sky');
const statusTone = (status: unknown) => (status === 'Open' ? 'rose' : status === 'In Progress' ? 'amber' : status === 'Resolved' ? 'emerald' : 'slate');
const text = (value: unknown) => (value === undefined || value === null ? '' : String(value));

// The subject's and the description's elements, and whether either is cut short: measured while
// they are folded (and again when the card's width changes); unfolded, the last answer stands,
// so the button that folds them again stays.
function useFoldedTexts(folded: boolean, content: string) {
  const subject = useRef<HTMLHeadingElement>(null);
  const description = useRef<HTMLParagraphElement>(null);
  const [cutShort, setCutShort] = useState(false);
  useLayoutEffect(() => {
    if (!folded) return;
    const elements = [subject.current, description.current].filter((e) => e !== null);
    const measure = () => setCutShort(elements.some((e) => e.scrollHeight > e.clientHeight + 1));
    measure();
    const observer = new ResizeObserver(measure);
    for (const element of elements) observer.observe(element);
    return () => observer.disconnect();
  }, [folded, content]);
  return { subject, description, cutShort };
}

export function TicketCard({ ticket, updating, onChangeStatus }: { ticket: SupportTicket; updating: boolean; onChangeStatus: (status: string) => void }) {
  const status = text(ticket.status);
  const subject = text(ticket.subject);
  const description = text(ticket.description);
  const [folded, setFolded] = useState(true);
  const texts = useFoldedTexts(folded, subject + description);
  const textsId = useId();
  return (
    <li className={`hr-ticket ${folded ? 'hr-ticket-folded' : ''}`} aria-label={`Ticket #${ticket.id}`}>
      <div className="hr-ticket-head">
        <span className={`hr-chip hr-chip-${priorityTone(ticket.priority)}`}>{text(ticket.priority).toUpperCase()}</span>
        <span className={`hr-chip hr-chip-${statusTone(ticket.status)}`}>{status.toUpperCase()}</span>
        <span className="hr-muted hr-mono">#{ticket.id}</span>
        <span className="hr-muted hr-small hr-ticket-time">{ticketCreatedText(ticket.created_at)}</span>
      </div>
      <div id={textsId} className="hr-ticket-texts">
        <h3 ref={texts.subject} className="hr-ticket-subject">
          {subject}
        </h3>
        <p ref={texts.description} className="hr-ticket-text">
          {description}
        </p>
      </div>
      {texts.cutShort && (
        <button type="button" className="hr-ticket-more" aria-expanded={!folded} aria-controls={textsId} onClick={() => setFolded(!folded)}>
          {folded ? 'Show more' : 'Show less'}
        </button>
      )}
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
