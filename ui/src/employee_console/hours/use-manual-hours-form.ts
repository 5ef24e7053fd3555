// The Log Manual Hours form's state across openings and its submission.
import { useCallback, useRef, useState } from 'react';
import { detailText } from '../../shared/backend';
import { addDaysToDateKey, toDateKey } from '../../shared/time';
import { consoleApi } from '../console-api';
import { failureText, isRecord } from '../console-deps';
import { type ManualHoursForm, checkManualHoursForm } from './manual-hours-rules';
import type { ManualHoursEntry } from './use-manual-hours';

export const yesterdayDateKey = () => addDaysToDateKey(toDateKey(new Date()), -1);

const freshForm = (): ManualHoursForm => ({
  date: yesterdayDateKey(),
  startTime: '09:00',
  endTime: '17:00',
  reason: '',
});

export function useManualHoursForm(token: string, onSubmitted: (entry: ManualHoursEntry) => void) {
  const [form, setForm] = useState<ManualHoursForm>(freshForm);
  const [open, setOpen] = useState(false);
  const [submitting, setSubmitting] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [success, setSuccess] = useState(false);
  const latest = useRef({ token, onSubmitted });
  latest.current = { token, onSubmitted };

  const openForm = useCallback((date?: string) => {
    setError(null);
    setSuccess(false);
    if (date) setForm((current) => ({ ...current, date }));
    setOpen(true);
  }, []);

  const close = useCallback(() => {
    if (!submitting) setOpen(false);
  }, [submitting]);

  const submit = useCallback(async () => {
    const checked = checkManualHoursForm(form, toDateKey(new Date()));
    if ('error' in checked) {
      setError(checked.error);
      return;
    }
    setSubmitting(true);
    setError(null);
    try {
      const response = await consoleApi.submitManualHours(latest.current.token, { ...checked.body });
      const text = await response.text();
      let reply: unknown = {};
      if (text) {
        try {
          reply = JSON.parse(text);
        } catch {
          reply = { detail: text };
        }
      }
      if (!response.ok) {
        setError((isRecord(reply) && detailText(reply.detail)) || 'Failed to submit manual hours request.');
      } else {
        latest.current.onSubmitted(reply as ManualHoursEntry);
        setSuccess(true);
        setTimeout(() => {
          setOpen(false);
          setForm(freshForm());
          setSuccess(false);
        }, 1500);
      }
    } catch (failure) {
      setError(failureText(failure) || 'Could not submit request.');
    } finally {
      setSubmitting(false);
    }
  }, [form]);

  return { form, setForm, open, openForm, close, submitting, error, success, submit };
}

export type ManualHoursFormState = ReturnType<typeof useManualHoursForm>;
