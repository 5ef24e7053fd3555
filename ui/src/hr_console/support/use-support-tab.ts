// The Support Tickets tab's state, kept by the console across its loads: filters, the ticket being
// updated and the tab's notice. The list itself is the console's.
import { useState } from 'react';
import type { HrConsoleContext } from '../kit/console-context';
import { failureMessage } from '../kit/hr-api';
import type { SupportTicket } from '../kit/records';
import type { StatusNotice } from '../kit/types';
import { updateTicketStatus } from './support-loaders';
import { updatedTicket } from './ticket-rules';

export interface SupportTabState {
  search: string;
  setSearch: (value: string) => void;
  statusFilter: string;
  setStatusFilter: (value: string) => void;
  priorityFilter: string;
  setPriorityFilter: (value: string) => void;
  updatingId: SupportTicket['id'] | null;
  notice: StatusNotice | null;
  changeStatus: (ticket: SupportTicket, status: string) => Promise<void>;
  retry: () => void;
}

export function useSupportTab(ctx: HrConsoleContext): SupportTabState {
  const [search, setSearch] = useState('');
  const [statusFilter, setStatusFilter] = useState('all');
  const [priorityFilter, setPriorityFilter] = useState('all');
  const [updatingId, setUpdatingId] = useState<SupportTicket['id'] | null>(null);
  const [notice, setNotice] = useState<StatusNotice | null>(null);

  const changeStatus = async (ticket: SupportTicket, status: string) => {
    // One mark at a time: a second change moves it.
    setUpdatingId(ticket.id);
    setNotice(null);
    try {
      const reply = await updateTicketStatus(ctx.token, ticket.id, status);
      ctx.set.setSupportTickets((list) => list.map((item) => (item.id === ticket.id ? updatedTicket(item, status, reply) : item)));
      setNotice({ type: 'success', message: `Ticket #${ticket.id} updated to ${status}.` });
    } catch (error) {
      setNotice({ type: 'error', message: failureMessage(error, 'Failed to update support ticket.') });
    } finally {
      setUpdatingId((marked) => (marked === ticket.id ? null : marked));
    }
  };

  const retry = () => {
    ctx.reload.supportTickets().catch((error) => console.error('Failed to load support tickets:', error));
  };

  return { search, setSearch, statusFilter, setStatusFilter, priorityFilter, setPriorityFilter, updatingId, notice, changeStatus, retry };
}
