// Support tickets of every employee, and HR's change of a ticket's status.
import { apiErrorText } from '../../shared/hr-text';
import { apiPath, hrRequest, listOrEmpty } from '../kit/hr-api';
import type { SupportTicket } from '../kit/records';

export function loadSupportTickets(token: string): Promise<SupportTicket[]> {
  return hrRequest(token, '/support/hr/tickets').then((reply) => {
    if (!reply.ok) throw new Error(apiErrorText(reply.body, 'Failed to load support tickets'));
    return listOrEmpty<SupportTicket>(reply.body);
  });
}

// The backend's updated ticket (its reply body, whatever it holds).
export async function updateTicketStatus(token: string, id: SupportTicket['id'], status: string): Promise<unknown> {
  const reply = await hrRequest(token, apiPath('support', 'hr', 'tickets', id), { method: 'PATCH', json: { status } });
  if (!reply.ok) throw new Error(apiErrorText(reply.body, 'Failed to update support ticket'));
  return reply.body;
}
