// The Request Leave form's state across openings: the values, the reason templates loaded at
// each opening, and the submission with its checks.
import { useCallback, useRef, useState } from 'react';
import { detailText } from '../../shared/backend';
import { toDateKey } from '../../shared/time';
import { consoleApi } from '../console-api';
import { failureText, isRecord, replyJson } from '../console-deps';
import { type LeaveRequestForm, checkLeaveRequest, defaultLeaveForm } from './leave-request';
import type { LeavePolicy, LeaveRequest } from './leave-rules';
import { fallbackPolicy } from './leave-rules';

export interface LeaveReasonTemplate {
  id: number | string;
  name: string;
  leave_type?: string | null;
  default_reason?: string | null;
  is_active?: boolean;
}

export interface LeaveFormContext {
  token: string;
  requests: LeaveRequest[];
  policy: LeavePolicy | null;
  joiningDate: string | null | undefined;
  onSubmitted: (added: LeaveRequest[]) => void;
}

export function useLeaveForm(context: LeaveFormContext) {
  const [form, setForm] = useState<LeaveRequestForm>(() => defaultLeaveForm(toDateKey(new Date())));
  const [open, setOpen] = useState(false);
  const [submitting, setSubmitting] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [success, setSuccess] = useState(false);
  const [templates, setTemplates] = useState<LeaveReasonTemplate[]>([]);
  const [templatesLoading, setTemplatesLoading] = useState(false);
  const latest = useRef(context);
  latest.current = context;

  const loadTemplates = useCallback(async () => {
    setTemplatesLoading(true);
    try {
      const response = await consoleApi.leaveReasonTemplates(latest.current.token);
      let reply: unknown = [];
      try {
        reply = JSON.parse(await response.text());
      } catch {
        reply = [];
      }
      if (!response.ok) {
        setError((isRecord(reply) && detailText(reply.detail)) || 'Unable to load leave reasons.');
      } else {
        setTemplates(Array.isArray(reply) ? (reply as LeaveReasonTemplate[]) : []);
      }
    } catch (failure) {
      setError(failureText(failure) || 'Unable to load leave reasons.');
    } finally {
      setTemplatesLoading(false);
    }
  }, []);

  const openForm = useCallback(() => {
    setError(null);
    setOpen(true);
    void loadTemplates();
  }, [loadTemplates]);

  const close = useCallback(() => {
    if (!submitting) setOpen(false);
  }, [submitting]);

  const submit = useCallback(async () => {
    const ctx = latest.current;
    const checked = checkLeaveRequest(form, {
      todayKey: toDateKey(new Date()),
      requests: ctx.requests,
      policy: ctx.policy ?? fallbackPolicy,
      joiningDate: ctx.joiningDate,
    });
    if ('error' in checked) {
      setError(checked.error);
      return;
    }
    setSubmitting(true);
    setError(null);
    try {
      const response = await consoleApi.submitLeaveRequest(ctx.token, checked.body);
      const reply = await replyJson(response);
      if (!response.ok) {
        setError((isRecord(reply) && detailText(reply.detail)) || 'Failed to submit leave request.');
      } else {
        const added = (Array.isArray(reply) ? reply : [reply]) as LeaveRequest[];
        ctx.onSubmitted(added);
        setSuccess(true);
        setTimeout(() => {
          setOpen(false);
          setForm(defaultLeaveForm(toDateKey(new Date())));
          setSuccess(false);
        }, 1500);
      }
    } catch (failure) {
      setError(failureText(failure) || 'Could not submit leave request.');
    } finally {
      setSubmitting(false);
    }
  }, [form]);

  return {
    form,
    setForm,
    open,
    openForm,
    close,
    submitting,
    error,
    success,
    templates,
    templatesLoading,
    submit,
  };
}

export type LeaveFormState = ReturnType<typeof useLeaveForm>;
