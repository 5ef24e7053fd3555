// Which tickets the tab shows, and what a status change makes of a ticket.
import type { SupportTicket } from '../kit/records';

export const ticketStatuses = ['Open', 'In Progress', 'Resolved', 'Closed'] as const;
export const ticketPriorities = ['high', 'medium', 'low'] as const;

export interface TicketFilters {
  search: string;
  status: string; // "all" or a status
  priority: string; // "all" or a priority
}

const text = (value: unknown) => (value === undefined || value === null ? '' : String(value)).toLowerCase();

// All three must hold; the list keeps the backend's order.
export function filterTickets(tickets: SupportTicket[], { search, status, priority }: TicketFilters): SupportTicket[] {
  const needle = search.trim().toLowerCase();
  return tickets.filter((ticket) => {
    if (status !== 'all' && ticket.status !== status) return false;
    if (priority !== 'all' && ticket.priority !== priority) return false;
    if (!needle) return true;
    return [ticket.id, ticket.employee_name, ticket.employee_email, ticket.subject, ticket.description].some((field) => text(field).includes(needle));
  });
}

// The ticket after a successful change: the backend's reply when it is that same ticket, else the
// ticket as it was with only its status changed (a reply of another shape must not replace it).
export function updatedTicket(ticket: SupportTicket, status: string, reply: unknown): SupportTicket {
  const sameTicket = reply !== null && typeof reply === 'object' && !Array.isArray(reply) && (reply as SupportTicket).id === ticket.id;
  return sameTicket ? (reply as SupportTicket) : { ...ticket, status };
}

export function priorityLabel(priority: string): string {
  return priority.charAt(0).toUpperCase() + priority.slice(1);
}

const dateTime = new Intl.DateTimeFormat(undefined, { dateStyle: 'medium', timeStyle: 'short' });

// The creation time in the platform's local date-time format, or "Date unavailable".
export function ticketCreatedText(createdAt: unknown): string {
  if (typeof createdAt !== 'string' || !createdAt) return 'Date unavailable';
  const date = new Date(createdAt);
  return Number.isNaN(date.getTime()) ? 'Date unavailable' : dateTime.format(date);
}
