// The HR user's own password change (the form "HR Account Security" of the Settings tab). Kept
// by the console, so what was typed survives the loads that redraw the console.
import { useState } from 'react';
import { apiErrorText } from '../../shared/hr-text';
import { failureMessage, hrRequest, replyObject } from './hr-api';
import type { StatusNotice } from './types';

export interface HrPasswordFields {
  current: string;
  next: string;
  confirm: string;
}

export interface HrPasswordChange {
  fields: HrPasswordFields;
  setField: (name: keyof HrPasswordFields, value: string) => void;
  notice: StatusNotice | null;
  busy: boolean;
  submit: () => Promise<void>;
}

const empty: HrPasswordFields = { current: '', next: '', confirm: '' };

// The first rule the fields break, or null.
export function hrPasswordProblem({ current, next, confirm }: HrPasswordFields): string | null {
  if (!current.trim()) return 'Current password is required.';
  if (!next.trim()) return 'New password is required.';
  if (next.length < 6) return 'New password must be at least 6 characters.';
  if (next !== confirm) return 'New password and confirmation do not match.';
  if (next === current) return 'New password must be different from the current password.';
  return null;
}

export function useHrPasswordChange(token: string): HrPasswordChange {
  const [fields, setFields] = useState<HrPasswordFields>(empty);
  const [notice, setNotice] = useState<StatusNotice | null>(null);
  const [busy, setBusy] = useState(false);

  const submit = async () => {
    setNotice(null);
    const problem = hrPasswordProblem(fields);
    if (problem) {
      setNotice({ type: 'error', message: problem });
      return;
    }
    setBusy(true);
    try {
      const reply = await hrRequest(token, '/auth/change-password', {
        method: 'POST',
        json: { old_password: fields.current, new_password: fields.next },
      });
      if (!reply.ok) {
        const { detail } = replyObject(reply.body);
        setNotice({ type: 'error', message: apiErrorText({ detail }, `Failed to change password (${reply.status})`) });
        return;
      }
      setFields(empty);
      setNotice({ type: 'success', message: 'HR password changed successfully.' });
    } catch (error) {
      setNotice({ type: 'error', message: failureMessage(error, 'Failed to change HR password.') });
    } finally {
      setBusy(false);
    }
  };

  return { fields, setField: (name, value) => setFields((old) => ({ ...old, [name]: value })), notice, busy, submit };
}
