// Decisions on whole ranges: every day of the range is set at once in the list (optimistic),
// sent in parallel, and put back when any update fails; the list is then reloaded so the days
// the backend did change show their real state.
import { useState } from 'react';
import { apiErrorText } from '../../shared/hr-text';
import type { HrConsoleContext } from '../kit/console-context';
import type { LeaveRequest } from '../kit/records';
import { patchLeaveDay } from './leave-loaders';
import type { LeaveRange } from './leave-records';

export interface LeaveDecisions {
  decisionError: string | null;
  clearDecisionError: () => void;
  decidingId: string | null;
  decideLeave: (ids: string[], status: string, rejectionReason?: string) => Promise<boolean>;
  rejectRange: LeaveRange | null;
  rejectText: string;
  rejectError: string | null;
  openReject: (range: LeaveRange) => void;
  closeReject: () => void;
  setRejectText: (text: string) => void;
  rejectLeaveRange: () => Promise<void>;
  detailsRange: LeaveRange | null;
  setDetailsRange: (range: LeaveRange | null) => void;
}

const quietly = (load: () => Promise<unknown>) => load().catch((error) => console.error('Failed to reload after a leave decision:', error));

export function useLeaveDecisions(ctx: HrConsoleContext): LeaveDecisions {
  const [decisionError, setDecisionError] = useState<string | null>(null);
  const [decidingId, setDecidingId] = useState<string | null>(null);
  const [rejectRange, setRejectRange] = useState<LeaveRange | null>(null);
  const [rejectText, setRejectText] = useState('');
  const [rejectError, setRejectError] = useState<string | null>(null);
  const [detailsRange, setDetailsRange] = useState<LeaveRange | null>(null);

  const decideLeave = async (ids: string[], status: string, rejectionReason = ''): Promise<boolean> => {
    if (ids.length === 0 || ids.some((id) => !id)) {
      setDecisionError('This leave request is missing an id and cannot be updated.');
      return false;
    }
    const mark = ids[0];
    setDecisionError(null);
    setDecidingId(mark);
    const chosen = new Set(ids);
    const before = new Map<string, LeaveRequest>();
    for (const record of ctx.lists.leaveRequests) if (chosen.has(record.id)) before.set(record.id, record);
    ctx.set.setLeaveRequests((list) => list.map((r) => (chosen.has(r.id) ? { ...r, status } : r)));
    const restore = () => ctx.set.setLeaveRequests((list) => list.map((r) => before.get(r.id) ?? r));
    try {
      const replies = await Promise.all(ids.map((id) => patchLeaveDay(ctx.token, id, status, rejectionReason)));
      const failed = replies.find((reply) => !reply.ok);
      if (failed) {
        restore();
        setDecisionError(apiErrorText({ detail: (failed.body as { detail?: unknown } | undefined)?.detail }, `Failed to update leave request (HTTP ${failed.status})`));
        // Some days may have been decided all the same: show what the backend holds.
        void quietly(ctx.reload.leaveRequests);
        return false;
      }
      await Promise.all([quietly(ctx.reload.leaveRequests), quietly(ctx.reload.employees)]);
      return true;
    } catch {
      restore();
      setDecisionError('Network error while updating leave request. Please try again.');
      void quietly(ctx.reload.leaveRequests);
      return false;
    } finally {
      setDecidingId((current) => (current === mark ? null : current));
    }
  };

  const openReject = (range: LeaveRange) => {
    setRejectRange(range);
    setRejectText('');
    setRejectError(null);
  };
  const closeReject = () => {
    setRejectRange(null);
    setRejectError(null);
  };

  const rejectLeaveRange = async () => {
    if (!rejectRange) return;
    const reason = rejectText.trim();
    if (!reason) {
      setRejectError('Please enter a rejection reason.');
      return;
    }
    setRejectError(null);
    if (await decideLeave(rejectRange.ids, 'Rejected', reason)) {
      setRejectRange(null);
      setRejectText('');
    } else {
      setRejectError('Could not reject this leave request. Please try again.');
    }
  };

  return {
    decisionError,
    clearDecisionError: () => setDecisionError(null),
    decidingId,
    decideLeave,
    rejectRange,
    rejectText,
    rejectError,
    openReject,
    closeReject,
    setRejectText,
    rejectLeaveRange,
    detailsRange,
    setDetailsRange,
  };
}
