// /support: the employees' tickets (POST /support/ticket) and HR's list and status changes
// (/support/hr/tickets), kept in `state.support.tickets`; a few seeded tickets from the
// organisation's employees.
import { invalid, nowMs, requireUser } from '../lib/employee-time.mjs';
import { requireHr } from './hr-employees.mjs';

const statuses = ['Open', 'In Progress', 'Resolved', 'Closed'];
const seedTickets = [
  ['VPN drops every hour', 'The VPN disconnects about once an hour.\nReconnecting works.', 'high', 'Open'],
  ['Second monitor flickers', 'The left monitor flickers after lunch.', 'medium', 'In Progress'],
  ['Payslip for November', 'Could I get a copy of the November payslip?', 'low', 'Resolved'],
  ['Keyboard replacement', 'Several keys stick.', 'low', 'Closed'],
];

// The ticket as HR sees it: with the sender's name, e-mail and employee id.
function hrTicket(state, ticket) {
  const employee = state.org?.employees.find((e) => e.email === ticket.email);
  const { email, ...fields } = ticket;
  return { ...fields, employee_id: employee?.id ?? null, employee_name: employee?.name ?? email, employee_email: email };
}

export function register(router, state) {
  state.support = { tickets: [], nextId: 1 };
  const senders = (state.org?.employees ?? []).filter((e) => e.account_role === 'employee');
  seedTickets.forEach(([subject, description, priority, status], i) => {
    const sender = senders[i % Math.max(1, senders.length)];
    if (!sender) return;
    const created = new Date(nowMs(state) - (i + 1) * 26 * 3600 * 1000).toISOString();
    state.support.tickets.push({ id: state.support.nextId++, email: sender.email, subject, description, priority, status, created_at: created });
  });

  router.add('GET', '/support/hr/tickets', (req, ctx) => requireHr(ctx) ?? { body: state.support.tickets.map((t) => hrTicket(state, t)).reverse() });

  router.add('PATCH', '/support/hr/tickets/:id', (req, ctx) => {
    const refused = requireHr(ctx);
    if (refused) return refused;
    const ticket = state.support.tickets.find((t) => String(t.id) === req.params.id);
    if (!ticket) return { status: 404, body: { detail: 'Ticket not found' } };
    const status = req.json?.status;
    if (!statuses.includes(status)) return invalid(`status must be one of ${statuses.join(', ')}`);
    ticket.status = status;
    return { body: hrTicket(state, ticket) };
  });

  router.add('POST', '/support/ticket', (req, ctx) => {
    const refused = requireUser(ctx);
    if (refused) return refused;
    const { subject, description, priority } = req.json ?? {};
    if (typeof subject !== 'string' || !subject.trim()) return invalid('subject is required');
    if (typeof description !== 'string' || !description.trim()) return invalid('description is required');
    if (!['low', 'medium', 'high'].includes(priority)) return invalid('priority must be low, medium or high');
    const ticket = {
      id: state.support.nextId++,
      email: ctx.user.email,
      subject,
      description,
      priority,
      status: 'Open',
      created_at: new Date(nowMs(state)).toISOString(),
    };
    state.support.tickets.push(ticket);
    return { status: 201, body: { id: ticket.id, status: ticket.status } };
  });
}
