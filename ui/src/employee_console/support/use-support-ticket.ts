// The support ticket form's state across openings and its submission.
import { consoleApi } from '../kit/console-api';
import { type CheckedRequest, useRequestForm } from '../kit/use-request-form';

export type TicketPriority = 'low' | 'medium' | 'high';

export interface SupportTicketForm {
  subject: string;
  description: string;
  priority: TicketPriority;
}

const freshTicket = (): SupportTicketForm => ({ subject: '', description: '', priority: 'medium' });

function checkTicket(form: SupportTicketForm): CheckedRequest<SupportTicketForm> {
  const subject = form.subject.trim();
  const description = form.description.trim();
  if (!subject || !description) return { error: 'Subject and description are required.' };
  return { body: { subject, description, priority: form.priority } };
}

export function useSupportTicket(token: string) {
  const state = useRequestForm({
    initial: freshTicket,
    check: checkTicket,
    send: async (body) => {
      const response = await consoleApi.submitSupportTicket(token, body);
      if (response.ok) return null;
      return (await response.text()) || `Failed to submit ticket (${response.status})`;
    },
    unsentText: 'Could not send ticket. Please try again later.',
  });
  const change = (changes: Partial<SupportTicketForm>) => state.setForm((form) => ({ ...form, ...changes }));
  return { ...state, openForm: () => state.openForm(), change };
}

export type SupportTicketState = ReturnType<typeof useSupportTicket>;
