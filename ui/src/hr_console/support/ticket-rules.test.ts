// @vitest-environment node
import { describe, expect, it } from 'vitest';
import type { SupportTicket } from '../kit/records';
import { filterTickets, ticketCreatedText, updatedTicket } from './ticket-rules';

const tickets: SupportTicket[] = [
  { id: 12, subject: 'VPN drops', description: 'Every hour', priority: 'high', status: 'Open', employee_name: 'Nimal Perera', employee_email: 'nimal@veraro.test', employee_id: 3 },
  { id: 7, subject: 'Laptop', description: 'Fan noise since 12 May', priority: 'medium', status: 'In Progress', employee_name: 'Ayesha Khan', employee_email: 'ayesha@veraro.test', employee_id: 4 },
  { id: 9, subject: 'Badge', description: 'Lost', priority: 'High', status: 'Resolved', employee_name: 'Kamal 12 Silva', employee_email: 'kamal@veraro.test', employee_id: 5 },
  { id: 30, subject: 'Monitor', description: 'Flicker', priority: 'low', status: 'Closed', employee_name: 'Dilani', employee_email: 'user12@veraro.test', employee_id: 6 },
];

const ids = (list: SupportTicket[]) => list.map((t) => t.id);

describe('filterTickets', () => {
  it.each([
    ['search by number and text', { search: '12', status: 'all', priority: 'all' }, [12, 7, 9, 30]],
    ['search trimmed and case-blind', { search: '  VPN ', status: 'all', priority: 'all' }, [12]],
    ['priority is exact', { search: '', status: 'all', priority: 'high' }, [12]],
    ['status filter', { search: '', status: 'In Progress', priority: 'all' }, [7]],
    ['all three must hold', { search: 'veraro', status: 'Open', priority: 'medium' }, []],
    ['no filters keep the backend order', { search: '', status: 'all', priority: 'all' }, [12, 7, 9, 30]],
  ])('%s', (_name, filters, expected) => {
    expect(ids(filterTickets(tickets, filters))).toEqual(expected);
  });
});

describe('updatedTicket', () => {
  const ticket = tickets[0];
  it.each([
    ['the same ticket replaces it', { ...ticket, status: 'Resolved', subject: 'VPN drops (fixed)' }, 'VPN drops (fixed)'],
    ['another id changes only the status', { id: 99, status: 'Resolved', subject: 'Other' }, 'VPN drops'],
    ['a list changes only the status', [{ id: 12 }], 'VPN drops'],
    ['an empty body changes only the status', {}, 'VPN drops'],
  ])('%s', (_name, reply, subject) => {
    const result = updatedTicket(ticket, 'Resolved', reply);
    expect(result.status).toBe('Resolved');
    expect(result.subject).toBe(subject);
  });
});

describe('ticketCreatedText', () => {
  it.each([undefined, '', 'not a date', 42])('%s reads "Date unavailable"', (value) => {
    expect(ticketCreatedText(value)).toBe('Date unavailable');
  });
  it('formats a real time', () => {
    expect(ticketCreatedText('2026-07-12T04:00:00Z')).not.toBe('Date unavailable');
  });
});
