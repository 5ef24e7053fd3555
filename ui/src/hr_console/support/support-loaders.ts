// Support tickets of every employee. Placeholder until the support tickets tab arrives.
import { listOrEmpty, quietGet } from '../kit/hr-api';
import type { SupportTicket } from '../kit/records';

export function loadSupportTickets(token: string): Promise<SupportTicket[]> {
  return quietGet(token, '/support/hr/tickets', listOrEmpty<SupportTicket>, []);
}
