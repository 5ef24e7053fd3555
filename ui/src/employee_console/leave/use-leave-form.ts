// The Request Leave form's state across openings: the values, the reason templates loaded at
// each opening, and the submission with its checks.
import { useCallback, useRef, useState } from 'react';
import { detailText } from '../../shared/backend';
import { toDateKey } from '../../shared/time';
import { consoleApi } from '../kit/console-api';
import { failureText, isRecord, replyJson } from '../kit/console-deps';
import { useRequestForm } from '../kit/use-request-form';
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
  const state = useRequestForm({
    initial: () => defaultLeaveForm(toDateKey(new Date())),
    check: (form: LeaveRequestForm) =>
      checkLeaveRequest(form, {
        todayKey: toDateKey(new Date()),
        requests: context.requests,
        policy: context.policy ?? fallbackPolicy,
        joiningDate: context.joiningDate,
      }),
    send: async (body) => {
      const response = await consoleApi.submitLeaveRequest(context.token, body);
      const reply = await replyJson(response);
      if (!response.ok) {
        return (isRecord(reply) && detailText(reply.detail)) || 'Failed to submit leave request.';
      }
      context.onSubmitted((Array.isArray(reply) ? reply : [reply]) as LeaveRequest[]);
      return null;
    },
    unsentText: 'Could not submit leave request.',
  });
  const [templates, setTemplates] = useState<LeaveReasonTemplate[]>([]);
  const [templatesLoading, setTemplatesLoading] = useState(false);
  const latest = useRef(context);
  latest.current = context;
  const { setError, openForm: openRequestForm } = state;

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
  }, [setError]);

  const openForm = useCallback(() => {
    openRequestForm();
    void loadTemplates();
  }, [openRequestForm, loadTemplates]);

  return { ...state, openForm, templates, templatesLoading };
}

export type LeaveFormState = ReturnType<typeof useLeaveForm>;
