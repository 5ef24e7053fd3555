// "New Leave Request": HR files a leave day for an employee.
import { toDateKey } from '../../shared/time';
import { ChoiceButtons } from '../kit/ChoiceButtons';
import type { HrConsoleContext } from '../kit/console-context';
import { DatePicker } from '../kit/DatePicker';
import { Dialog } from '../kit/Dialog';
import { NoticeBanner } from '../kit/Feedback';
import { FormField } from '../kit/FormField';
import type { HrLeavePolicy } from './hr-entitlement';
import type { HrLeaveRequestState } from './use-hr-leave-form';

const leaveTypes = [
  ['Annual', 'Annual Leave'],
  ['Casual', 'Casual Leave'],
  ['Medical', 'Medical Leave'],
  ['Short Leave', 'Short Leave'],
] as const;
const durations = [
  ['half_day', 'Half Day'],
  ['full_day', 'Full Day'],
] as const;

export function NewLeaveDialog({ ctx, form: state, policy, onSubmitted }: { ctx: HrConsoleContext; form: HrLeaveRequestState; policy: HrLeavePolicy; onSubmitted: () => void }) {
  const { form, fieldErrors: errors, busy } = state;
  const footer = (
    <>
      <button type="button" className="hr-secondary" onClick={state.close}>
        Cancel
      </button>
      <button type="button" className="hr-primary" disabled={busy} onClick={() => void state.submit(policy.shortLeaveHours, onSubmitted)}>
        {busy ? (
          <>
            <span className="hr-spinner-small" aria-hidden="true" /> Submitting…
          </>
        ) : (
          'Submit Request'
        )}
      </button>
    </>
  );
  return (
    <Dialog title="New Leave Request" onClose={state.close} footer={footer}>
      <NoticeBanner status={state.notice} />
      <FormField label="Developer" required error={errors.employeeId}>
        <select className="hr-input" value={form.employeeId} onChange={(event) => state.change({ employeeId: Number(event.target.value) })}>
          <option value={0}>Select Developer…</option>
          {ctx.lists.employees.map((employee) => (
            <option key={employee.id} value={employee.id}>
              {employee.name}
            </option>
          ))}
        </select>
      </FormField>
      <FormField label="Leave Type" required>
        <select className="hr-input" value={form.type} onChange={(event) => state.change({ type: event.target.value })}>
          {leaveTypes.map(([value, label]) => (
            <option key={value} value={value}>
              {label}
            </option>
          ))}
        </select>
      </FormField>
      {form.type === 'Short Leave' && (
        <FormField label="Fixed Duration">
          <input className="hr-input" disabled value={`${policy.shortLeaveHours || 1.5} hours`} />
        </FormField>
      )}
      {form.type === 'Medical' && (
        <FormField label="Medical Leave Duration" required error={errors.medicalLeaveDuration}>
          <ChoiceButtons label="Medical Leave Duration" choices={durations} value={form.medicalLeaveDuration as 'half_day' | 'full_day'} onChange={(value) => state.change({ medicalLeaveDuration: value })} />
        </FormField>
      )}
      <FormField label="Date" required error={errors.date}>
        <DatePicker value={form.date} onChange={(date) => state.change({ date })} isDarkMode={ctx.isDarkMode} min={toDateKey(new Date())} portalPopup />
      </FormField>
      <FormField label="Reason" required error={errors.reason}>
        <textarea className="hr-input" rows={3} placeholder="Reason for leave…" value={form.reason} onChange={(event) => state.change({ reason: event.target.value })} />
      </FormField>
    </Dialog>
  );
}
