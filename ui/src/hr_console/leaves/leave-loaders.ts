// Leave requests of every employee, their decisions, HR-filed leave and the reason templates.
import { apiErrorText } from '../../shared/hr-text';
import { apiPath, hrRequest, type HrReply } from '../kit/hr-api';
import type { LeaveRequest } from '../kit/records';
import { normalizeLeaveList } from './leave-records';

export function loadLeaveRequests(token: string): Promise<LeaveRequest[]> {
  return hrRequest(token, '/leave/requests').then((reply) => {
    if (!reply.ok) throw new Error('Failed to load leave requests');
    return normalizeLeaveList(reply.body);
  });
}

// One day's decision; the reply as it came (the caller reads its status and `detail`).
export function patchLeaveDay(token: string, id: string, status: string, rejectionReason: string): Promise<HrReply> {
  return hrRequest(token, apiPath('leave', 'requests', id), { method: 'PATCH', json: { status, rejection_reason: rejectionReason } });
}

export function postHrLeave(token: string, body: Record<string, unknown>): Promise<HrReply> {
  return hrRequest(token, '/leave/requests', { method: 'POST', json: body });
}

export interface LeaveReasonTemplate {
  id: number;
  name: string;
  leaveType: string;
  defaultReason: string;
  isActive: boolean;
  displayOrder: number;
}

function readTemplate(value: unknown): LeaveReasonTemplate {
  const raw = (value !== null && typeof value === 'object' ? value : {}) as Record<string, unknown>;
  return {
    id: Number(raw.id),
    name: typeof raw.name === 'string' ? raw.name : String(raw.name ?? ''),
    leaveType: typeof raw.leave_type === 'string' && raw.leave_type ? raw.leave_type : 'All',
    defaultReason: typeof raw.default_reason === 'string' ? raw.default_reason : '',
    isActive: raw.is_active !== false,
    displayOrder: Number(raw.display_order) || 0,
  };
}

export async function loadReasonTemplates(token: string): Promise<LeaveReasonTemplate[]> {
  const reply = await hrRequest(token, '/leave/reason-templates');
  if (!reply.ok) throw new Error(apiErrorText(reply.body, 'Failed to load leave reason templates.'));
  return Array.isArray(reply.body) ? reply.body.map(readTemplate) : [];
}

export async function saveTemplate(token: string, id: number | null, body: Record<string, unknown>, fallback: string): Promise<void> {
  const reply = id === null
    ? await hrRequest(token, '/leave/reason-templates', { method: 'POST', json: body })
    : await hrRequest(token, apiPath('leave', 'reason-templates', id), { method: 'PATCH', json: body });
  if (!reply.ok) throw new Error(apiErrorText(reply.body, fallback));
}
