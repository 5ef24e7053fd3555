// The support ticket form's state across openings and its submission.
import { useCallback, useRef, useState } from 'react';
import { consoleApi } from '../console-api';
import { failureText } from '../console-deps';

export type TicketPriority = 'low' | 'medium' | 'high';

export function useSupportTicket(token: string) {
  const [subject, setSubject] = useState('');
  const [description, setDescription] = useState('');
  const [priority, setPriority] = useState<TicketPriority>('medium');
  const [open, setOpen] = useState(false);
  const [submitting, setSubmitting] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [success, setSuccess] = useState(false);
  const tokenRef = useRef(token);
  tokenRef.current = token;

  const openForm = useCallback(() => {
    setError(null);
    setSuccess(false);
    setOpen(true);
  }, []);

  const close = useCallback(() => {
    if (!submitting) setOpen(false);
  }, [submitting]);

  const submit = useCallback(async () => {
    if (!subject.trim() || !description.trim()) {
      setError('Subject and description are required.');
      return;
    }
    setSubmitting(true);
    setError(null);
    try {
      const response = await consoleApi.submitSupportTicket(tokenRef.current, {
        subject: subject.trim(),
        description: description.trim(),
        priority,
      });
      if (!response.ok) {
        const text = await response.text();
        setError(text || `Failed to submit ticket (${response.status})`);
      } else {
        setSuccess(true);
        setTimeout(() => {
          setOpen(false);
          setSubject('');
          setDescription('');
          setPriority('medium');
          setSuccess(false);
        }, 1500);
      }
    } catch (failure) {
      setError(failureText(failure) || 'Could not send ticket. Please try again later.');
    } finally {
      setSubmitting(false);
    }
  }, [subject, description, priority]);

  return {
    subject,
    setSubject,
    description,
    setDescription,
    priority,
    setPriority,
    open,
    openForm,
    close,
    submitting,
    error,
    success,
    submit,
  };
}

export type SupportTicketState = ReturnType<typeof useSupportTicket>;
