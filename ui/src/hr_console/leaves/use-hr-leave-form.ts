// HR's own leave request for an employee: the dialog's form, its checks, the request and the
// provisional row shown until the reload brings the backend's record.
import { useRef, useState } from 'react';
import { apiErrorText } from '../../shared/hr-text';
import { toDateKey } from '../../shared/time';
import type { HrConsoleContext } from '../kit/console-context';
import { replyObject } from '../kit/hr-api';
import type { LeaveRequest } from '../kit/records';
import type { StatusNotice } from '../kit/types';
import { postHrLeave } from './leave-loaders';
import { normalizeLeaveRequest } from './leave-records';

export interface HrLeaveForm {
  employeeId: number;
  type: string;
  date: string;
  hours: number;
  medicalLeaveDuration: string;
  reason: string;
}

export type HrLeaveField = 'employeeId' | 'date' | 'reason' | 'medicalLeaveDuration';

export const emptyHrLeaveForm: HrLeaveForm = { employeeId: 0, type: 'Annual', date: '', hours: 1.5, medicalLeaveDuration: 'full_day', reason: '' };

export function checkHrLeaveForm(form: HrLeaveForm, todayKey: string): Partial<Record<HrLeaveField, string>> {
  const errors: Partial<Record<HrLeaveField, string>> = {};
  if (!form.employeeId) errors.employeeId = 'Please select a developer.';
  if (!form.date) errors.date = 'Please select a date.';
  else if (form.date < todayKey) errors.date = 'Leave date cannot be in the past.';
  if (!form.reason.trim()) errors.reason = 'Please provide a reason.';
  if (form.type === 'Medical' && !form.medicalLeaveDuration) errors.medicalLeaveDuration = 'Please select half day or full day.';
  return errors;
}

// The body HR sends: Short Leave carries the hours the dialog shows (the policy's).
export function hrLeaveBody(form: HrLeaveForm, shortLeaveHours: number): Record<string, unknown> {
  const body: Record<string, unknown> = {
    employeeId: form.employeeId,
    type: form.type,
    date: form.date,
    medicalLeaveDuration: form.medicalLeaveDuration,
    reason: form.reason,
  };
  if (form.type === 'Short Leave') body.hours = shortLeaveHours || 1.5;
  if (form.type === 'Medical') body.medical_leave_duration = form.medicalLeaveDuration;
  return body;
}

export interface HrLeaveRequestState {
  open: boolean;
  form: HrLeaveForm;
  fieldErrors: Partial<Record<HrLeaveField, string>>;
  notice: StatusNotice | null;
  busy: boolean;
  openForm: () => void;
  close: () => void;
  change: (patch: Partial<HrLeaveForm>) => void;
  submit: (shortLeaveHours: number, onSubmitted: () => void) => Promise<void>;
}

export function useHrLeaveForm(ctx: HrConsoleContext): HrLeaveRequestState {
  const [open, setOpen] = useState(false);
  const [form, setForm] = useState<HrLeaveForm>(emptyHrLeaveForm);
  const [fieldErrors, setFieldErrors] = useState<Partial<Record<HrLeaveField, string>>>({});
  const [notice, setNotice] = useState<StatusNotice | null>(null);
  const [busy, setBusy] = useState(false);
  const closing = useRef<ReturnType<typeof setTimeout> | null>(null);

  const openForm = () => {
    if (closing.current) clearTimeout(closing.current);
    setForm(emptyHrLeaveForm);
    setFieldErrors({});
    setNotice(null);
    setOpen(true);
  };

  const change = (patch: Partial<HrLeaveForm>) => setForm((current) => ({ ...current, ...patch, ...(patch.type === 'Short Leave' ? { hours: 1.5 } : {}) }));

  const submit = async (shortLeaveHours: number, onSubmitted: () => void) => {
    const errors = checkHrLeaveForm(form, toDateKey(new Date()));
    setFieldErrors(errors);
    if (Object.keys(errors).length > 0) {
      setNotice({ type: 'error', message: 'Please fix the highlighted fields before submitting.' });
      return;
    }
    setBusy(true);
    try {
      const hours = shortLeaveHours || 1.5;
      const reply = await postHrLeave(ctx.token, hrLeaveBody(form, hours));
      if (!reply.ok) {
        setNotice({ type: 'error', message: `Failed to submit leave request: ${apiErrorText({ detail: replyObject(reply.body).detail }, 'Unknown error')}` });
        return;
      }
      const reply_ = replyObject(reply.body);
      const created = replyObject(reply_.data ?? reply.body);
      const employee = ctx.lists.employees.find((e) => e.id === form.employeeId);
      const record: LeaveRequest =
        created.id !== undefined || created._id !== undefined
          ? normalizeLeaveRequest(created)
          : {
              id: `temp-${Date.now()}`,
              employeeId: form.employeeId,
              employeeName: employee?.name ?? 'Unknown',
              type: form.type,
              date: form.date,
              ...(form.type === 'Short Leave' ? { hours } : {}),
              ...(form.type === 'Medical' ? { medicalLeaveDuration: form.medicalLeaveDuration } : {}),
              status: 'Pending',
              reason: form.reason,
              rejectionReason: '',
              createdAt: '',
            };
      ctx.set.setLeaveRequests((list) => (list.some((r) => r.id === record.id) ? list : [record, ...list]));
      ctx.reload.leaveRequests().catch((error) => console.error('Failed to reload leave requests:', error));
      setNotice({ type: 'success', message: 'Leave request submitted successfully!' });
      setForm(emptyHrLeaveForm);
      setFieldErrors({});
      onSubmitted();
      closing.current = setTimeout(() => {
        setOpen(false);
        setNotice(null);
      }, 900);
    } catch (error) {
      console.error('Failed to add leave:', error);
      setNotice({ type: 'error', message: 'Network error while submitting leave request. Please try again.' });
    } finally {
      setBusy(false);
    }
  };

  return { open, form, fieldErrors, notice, busy, openForm, close: () => setOpen(false), change, submit };
}
