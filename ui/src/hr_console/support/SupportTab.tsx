// The Support Tickets tab: search and filters over every employee's tickets, and a status select
// on each ticket's card.
import { EmptyState, ErrorBanner, NoticeBanner } from '../kit/Feedback';
import type { HrConsoleContext } from '../kit/console-context';
import { TicketCard } from './TicketCard';
import { filterTickets, priorityLabel, ticketPriorities, ticketStatuses } from './ticket-rules';
import type { SupportTabState } from './use-support-tab';
import './support.css';

export function SupportTab({ ctx, tab }: { ctx: HrConsoleContext; tab: SupportTabState }) {
  const tickets = ctx.lists.supportTickets;
  const status = ctx.loadStatus.supportTickets;
  const shown = filterTickets(tickets, { search: tab.search, status: tab.statusFilter, priority: tab.priorityFilter });

  let body;
  if (status?.error) {
    body = <ErrorBanner message={status.error} onRetry={tab.retry} />;
  } else if (status?.loading) {
    body = <p className="hr-muted">Loading support tickets...</p>;
  } else if (tickets.length === 0) {
    body = <EmptyState icon="🎫" title="No Support Tickets" message="Employee support tickets will appear here when submitted." />;
  } else if (shown.length === 0) {
    body = <EmptyState icon="🔍" title="No Matching Tickets" message="No tickets match the current search and filters." />;
  } else {
    body = (
      <ul className="hr-ticket-list">
        {shown.map((ticket) => (
          <TicketCard key={ticket.id} ticket={ticket} updating={tab.updatingId === ticket.id} onChangeStatus={(next) => void tab.changeStatus(ticket, next)} />
        ))}
      </ul>
    );
  }

  return (
    <section className="hr-card hr-tab" aria-label="Support Tickets">
      <div>
        <h2>Support Tickets</h2>
        <p className="hr-muted">Review employee issues and keep their resolution status up to date.</p>
      </div>
      <div className="hr-ticket-filters">
        <input
          type="search"
         
          aria-label="Search tickets"
          placeholder="Search tickets or employees"
          value={tab.search}
          onChange={(event) => tab.setSearch(event.target.value)}
        />
        <select aria-label="Status filter" value={tab.statusFilter} onChange={(event) => tab.setStatusFilter(event.target.value)}>
          <option value="all">All statuses</option>
          {ticketStatuses.map((value) => (
            <option key={value} value={value}>
              {value}
            </option>
          ))}
        </select>
        <select aria-label="Priority filter" value={tab.priorityFilter} onChange={(event) => tab.setPriorityFilter(event.target.value)}>
          <option value="all">All priorities</option>
          {ticketPriorities.map((value) => (
            <option key={value} value={value}>
              {priorityLabel(value)}
            </option>
          ))}
        </select>
      </div>
      <NoticeBanner status={tab.notice} />
      {body}
    </section>
  );
}
