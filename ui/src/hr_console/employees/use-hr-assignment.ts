// The dialog "Assign HR User" of the designated HR account: grant HR access to an employee and
// withdraw it. The backend refuses anyone else (403), and its refusal is shown as the notice.
import { useState } from 'react';
import { apiErrorText } from '../../shared/hr-text';
import type { HrConsoleContext } from '../kit/console-context';
import { replyObject, replyText } from '../kit/hr-api';
import type { StatusNotice } from '../kit/types';
import { setHrAccess } from './employees-api';

export interface HrAssignment {
  open: boolean;
  choice: number;
  setChoice: (id: number) => void;
  search: string;
  setSearch: (text: string) => void;
  notice: StatusNotice | null;
  busy: boolean;
  removingId: number | null;
  show: () => void;
  close: () => void;
  assign: () => Promise<void>;
  unassign: (id: number) => Promise<void>;
}

// The reply's `detail` as text, or "Unknown error".
function detailOf(body: unknown): string {
  const { detail } = replyObject(body);
  return detail === undefined || detail === null ? 'Unknown error' : apiErrorText({ detail }, 'Unknown error');
}

export function useHrAssignment(ctx: HrConsoleContext): HrAssignment {
  const [open, setOpen] = useState(false);
  const [choice, setChoice] = useState(0);
  const [search, setSearch] = useState('');
  const [notice, setNotice] = useState<StatusNotice | null>(null);
  const [busy, setBusy] = useState(false);
  const [removingId, setRemovingId] = useState<number | null>(null);

  const assign = async () => {
    if (!choice) {
      setNotice({ type: 'error', message: 'Please select an employee to assign as HR.' });
      return;
    }
    setBusy(true);
    setNotice(null);
    try {
      const reply = await setHrAccess(ctx.token, choice, true);
      if (!reply.ok) {
        setNotice({ type: 'error', message: `Failed to assign HR: ${detailOf(reply.body)}` });
        return;
      }
      setNotice({ type: 'success', message: `${replyText(reply.body, 'name') || 'Employee'} was assigned as HR successfully.` });
      setChoice(0);
      setSearch('');
      await ctx.reload.employees().catch(() => undefined);
    } catch {
      setNotice({ type: 'error', message: 'Network error while assigning HR. Please try again.' });
    } finally {
      setBusy(false);
    }
  };

  const unassign = async (id: number) => {
    setRemovingId(id);
    setNotice(null);
    try {
      const reply = await setHrAccess(ctx.token, id, false);
      if (!reply.ok) {
        setNotice({ type: 'error', message: `Failed to unassign HR: ${detailOf(reply.body)}` });
        return;
      }
      setNotice({ type: 'success', message: `${replyText(reply.body, 'name') || 'Employee'} was unassigned from HR successfully.` });
      await ctx.reload.employees().catch(() => undefined);
    } catch {
      setNotice({ type: 'error', message: 'Network error while unassigning HR. Please try again.' });
    } finally {
      setRemovingId(null);
    }
  };

  return {
    open,
    choice,
    setChoice,
    search,
    setSearch,
    notice,
    busy,
    removingId,
    show: () => {
      setNotice(null);
      setOpen(true);
    },
    close: () => setOpen(false),
    assign,
    unassign,
  };
}
