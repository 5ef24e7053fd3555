// /support/ticket: the employee's support tickets, kept in `state.support.tickets`.
import { invalid, nowMs, requireUser } from '../lib/employee-time.mjs';

export function register(router, state) {
  state.support = { tickets: [], nextId: 1 };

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
