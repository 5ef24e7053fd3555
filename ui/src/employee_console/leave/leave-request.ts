// The Request Leave form: its state and defaults, the checks a request passes before it is sent
// (in the order the form makes them), the request body, and the labels of a leave range's card.
import { leaveTypeText } from '../../shared/leave-label';
import {
  type LeavePolicy,
  type LeaveRange,
  type LeaveRequest,
  annualLeaveAvailable,
  dateKeysBetween,
} from './leave-rules';

export type LeaveType = 'Annual' | 'Casual' | 'Medical' | 'Short Leave' | 'Special Leave';

export const leaveTypeOptions: Array<{ value: LeaveType; label: string }> = [
  { value: 'Annual', label: 'Annual Leave' },
  { value: 'Casual', label: 'Casual Leave' },
  { value: 'Medical', label: 'Medical Leave' },
  { value: 'Short Leave', label: 'Short Leave' },
  { value: 'Special Leave', label: 'Special Leave' },
];

export const specialLeaveKinds = [
  'Marriage Leave',
  'Paternity Leave',
  'Family Emergency Leave',
  'Study/Examination Leave',
  'Religious or Cultural Leave',
  'Court or Official Duty Leave',
  'Natural Disaster/Emergency Leave',
  'Other',
];

export interface LeaveRequestForm {
  type: LeaveType;
  date: string;
  endDate: string;
  annualOneDay: boolean;
  hours: number;
  medicalLeaveDuration: 'half_day' | 'full_day';
  specialLeaveType: string;
  specialLeaveOther: string;
  reasonTemplateId: string;
  reason: string;
  additionalNotes: string;
}

export function defaultLeaveForm(todayKey: string): LeaveRequestForm {
  return {
    type: 'Annual',
    date: todayKey,
    endDate: todayKey,
    annualOneDay: false,
    hours: 1.5,
    medicalLeaveDuration: 'full_day',
    specialLeaveType: 'Marriage Leave',
    specialLeaveOther: '',
    reasonTemplateId: '',
    reason: '',
    additionalNotes: '',
  };
}

export function changeLeaveType(form: LeaveRequestForm, type: LeaveType): LeaveRequestForm {
  return {
    ...form,
    type,
    annualOneDay: type === 'Annual' ? form.annualOneDay : false,
    endDate: type === 'Annual' && form.endDate ? form.endDate : form.date,
    hours: type === 'Short Leave' ? 1.5 : form.hours,
    reasonTemplateId: '',
    reason: '',
  };
}

export const isAnnualRange = (form: LeaveRequestForm) => form.type === 'Annual' && !form.annualOneDay;

export function leaveEndDate(form: LeaveRequestForm): string {
  return isAnnualRange(form) && form.endDate ? form.endDate : form.date;
}

const notRejected = (r: LeaveRequest) => r.status !== 'Rejected';

export interface LeaveCheckContext {
  todayKey: string;
  requests: LeaveRequest[];
  policy: LeavePolicy;
  // The joining date of the loaded profile; none when the profile gives none.
  joiningDate: string | null | undefined;
}

// The remaining annual days for the form's date: the entitlement with carry-over, less the
// requests of that year that were not rejected.
export function remainingAnnualDays(form: LeaveRequestForm, ctx: LeaveCheckContext): number {
  const available = annualLeaveAvailable(
    ctx.joiningDate,
    form.date,
    ctx.requests,
    ctx.policy.annualTotal,
  );
  const year = form.date.slice(0, 4);
  const used = ctx.requests.filter(
    (r) => r.type === 'Annual' && notRejected(r) && String(r.date ?? '').startsWith(year),
  ).length;
  return available - used;
}

export function checkLeaveRequest(
  form: LeaveRequestForm,
  ctx: LeaveCheckContext,
): { error: string } | { body: Record<string, unknown> } {
  if (!form.date || !form.reasonTemplateId) {
    return { error: 'Please provide a date and select a leave reason.' };
  }
  if (form.reasonTemplateId === 'other' && !form.reason.trim()) {
    return { error: 'Please explain the other leave reason.' };
  }
  const end = leaveEndDate(form);
  if (form.date < ctx.todayKey || end < ctx.todayKey) {
    return { error: 'Leave date cannot be in the past.' };
  }
  const days = form.type === 'Annual' ? dateKeysBetween(form.date, end).length : 1;
  if (form.type === 'Annual' && days === 0) {
    return { error: 'Please select a valid annual leave date range.' };
  }
  const month = form.date.slice(0, 7);
  const year = form.date.slice(0, 4);
  if (form.type === 'Short Leave') {
    const taken = ctx.requests.filter(
      (r) => r.type === 'Short Leave' && notRejected(r) && String(r.date ?? '').startsWith(month),
    ).length;
    const limit = ctx.policy.shortLeaveTotal;
    if (taken >= limit) {
      return { error: `You have already used your ${limit} short leave requests for this month.` };
    }
  }
  if (form.type === 'Medical') {
    const half = (r: LeaveRequest) => r.type === 'Half Day' || r.medical_leave_duration === 'half_day';
    const taken = ctx.requests
      .filter(
        (r) =>
          (r.type === 'Medical' || r.type === 'Half Day') &&
          notRejected(r) &&
          String(r.date ?? '').startsWith(year),
      )
      .reduce((sum, r) => sum + (half(r) ? 0.5 : 1), 0);
    const asked = form.medicalLeaveDuration === 'half_day' ? 0.5 : 1;
    if (taken + asked > ctx.policy.medicalLeaveTotal) {
      return { error: 'You do not have enough medical leave balance remaining.' };
    }
  }
  if (
    form.type === 'Special Leave' &&
    form.specialLeaveType === 'Other' &&
    !form.specialLeaveOther.trim()
  ) {
    return { error: 'Please specify the other special leave type.' };
  }
  if (form.type === 'Annual') {
    const available = annualLeaveAvailable(
      ctx.joiningDate,
      form.date,
      ctx.requests,
      ctx.policy.annualTotal,
    );
    if (available <= 0) {
      return {
        error: 'You are not eligible for annual leave until completing one year of service.',
      };
    }
    const remaining = remainingAnnualDays(form, ctx);
    if (remaining <= 0) return { error: 'You have no annual leave balance remaining.' };
    if (days > remaining) {
      return { error: `You only have ${remaining} annual leave day(s) available.` };
    }
  }
  return { body: leaveRequestBody(form) };
}

export function leaveRequestBody(form: LeaveRequestForm): Record<string, unknown> {
  const end = leaveEndDate(form);
  const body: Record<string, unknown> = { type: form.type, date: form.date };
  if (form.type === 'Annual') {
    body.start_date = form.date;
    body.end_date = end;
    body.startDate = form.date;
    body.endDate = end;
  }
  // Short leave has one fixed length, whatever the policy text shows.
  if (form.type === 'Short Leave') body.hours = 1.5;
  if (form.type === 'Medical') body.medical_leave_duration = form.medicalLeaveDuration;
  if (form.type === 'Special Leave') {
    body.special_leave_type = form.specialLeaveType;
    if (form.specialLeaveType === 'Other') body.special_leave_other = form.specialLeaveOther.trim();
  }
  body.reason_template_id = form.reasonTemplateId;
  body.reason = form.reason.trim();
  const notes = form.additionalNotes.trim();
  if (notes) body.additional_notes = notes;
  return body;
}

// The type pill of a range card.
export function leaveTypeLabel(range: LeaveRange): string {
  return leaveTypeText({
    type: range.type,
    hours: range.hours,
    medicalDuration: range.medical_leave_duration,
    specialType: range.special_leave_type,
    specialOther: range.special_leave_other,
    dayCount: range.dayCount,
  });
}
