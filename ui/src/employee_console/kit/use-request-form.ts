// The state machine every request form of the console shares (leave, manual hours, support
// ticket): closed, open with its values, checked, sending, refused with a notice, or accepted,
// shown as a success for a moment before the dialog closes and the values start afresh.
import { useCallback, useEffect, useRef, useState } from 'react';
import { failureText } from './console-deps';

export const successShownMs = 1500;

export type CheckedRequest<B> = { error: string } | { body: B };

export interface RequestFormSpec<F, B> {
  initial: () => F;
  check: (form: F) => CheckedRequest<B>;
  // Sends the checked request: null when it was accepted, else the notice to show.
  send: (body: B) => Promise<string | null>;
  // Shown when the request could not be sent at all and the failure has no text of its own.
  unsentText: string;
}

export function useRequestForm<F, B>(spec: RequestFormSpec<F, B>) {
  const latest = useRef(spec);
  latest.current = spec;
  const [form, setForm] = useState<F>(spec.initial);
  const [open, setOpen] = useState(false);
  const [submitting, setSubmitting] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [success, setSuccess] = useState(false);
  const closeTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  useEffect(() => () => clearTimeout(closeTimer.current), []);

  const openForm = useCallback((changes?: Partial<F>) => {
    setError(null);
    setSuccess(false);
    if (changes) setForm((current) => ({ ...current, ...changes }));
    setOpen(true);
  }, []);

  const close = useCallback(() => {
    if (!submitting) setOpen(false);
  }, [submitting]);

  const submit = useCallback(async () => {
    const checked = latest.current.check(form);
    if ('error' in checked) {
      setError(checked.error);
      return;
    }
    setSubmitting(true);
    setError(null);
    try {
      const refused = await latest.current.send(checked.body);
      if (refused !== null) {
        setError(refused);
      } else {
        setSuccess(true);
        closeTimer.current = setTimeout(() => {
          setOpen(false);
          setForm(latest.current.initial());
          setSuccess(false);
        }, successShownMs);
      }
    } catch (failure) {
      setError(failureText(failure) || latest.current.unsentText);
    } finally {
      setSubmitting(false);
    }
  }, [form]);

  return { form, setForm, open, openForm, close, submitting, error, setError, success, submit };
}
