// The dialog "Edit Employee": professional details, the employment status with its dates and
// the screenshot switch. Clock-in and clock-out records are shown, never edited.
import { employmentStatuses } from '../../shared/hr-text';
import { toDateKey } from '../../shared/time';
import { DatePicker } from '../kit/DatePicker';
import { Dialog } from '../kit/Dialog';
import { DialogPerson } from './DialogPerson';
import { FormField } from '../kit/FormField';
import { DialogForm } from './DialogForm';
import type { EditForm } from './employee-rules';
import type { EditDialog } from './use-employee-forms';

type DateField = 'joinDate' | 'noticePeriodStartDate' | 'noticePeriodEndDate' | 'separationDate' | 'terminationDate';

export function EditEmployeeDialog({ dialog, isDarkMode }: { dialog: EditDialog; isDarkMode: boolean }) {
  const { employee, form, errors, setField, busy } = dialog;
  if (!employee) return null;
  const today = toDateKey(new Date());
  const text = (name: 'name' | 'email' | 'role', label: string, type = 'text') => (
    <FormField label={label} error={errors[name]}>
      <input type={type} value={form[name]} onChange={(event) => setField(name, event.target.value)} />
    </FormField>
  );
  const date = (name: DateField, label: string, min?: string) => (
    <FormField label={label} error={errors[name]}>
      <DatePicker value={form[name]} onChange={(value) => setField(name, value as EditForm[DateField])} isDarkMode={isDarkMode} min={min || undefined} enableYearJump portalPopup />
    </FormField>
  );
  return (
    <Dialog
      title="Edit Employee"
      subtitle="Professional details only. Clock-in and clock-out records are read-only."
      onClose={dialog.close}
      footer={
        <>
          <button type="button" className="hr-secondary" onClick={dialog.close}>
            Cancel
          </button>
          <button type="submit" form="hr-edit-employee" className="hr-primary" disabled={busy}>
            {busy ? 'Saving...' : 'Save Changes'}
          </button>
        </>
      }
    >
      <DialogPerson employee={employee} line={`Employee #${employee.id}`} />
      <DialogForm id="hr-edit-employee" notice={dialog.notice} onSubmit={dialog.submit}>
        {text('name', 'Full Name')}
        {text('email', 'Email', 'email')}
        {text('role', 'Designation / Job Title')}
        <FormField label="Joining Date" error={errors.joinDate}>
          <DatePicker value={form.joinDate} onChange={(value) => setField('joinDate', value)} isDarkMode={isDarkMode} max={today} enableYearJump portalPopup />
        </FormField>
        <FormField label="Employee Status">
          <select value={form.employmentStatus} onChange={(event) => dialog.setStatus(event.target.value)}>
            {employmentStatuses.map((status) => (
              <option key={status.value} value={status.value}>
                {status.label}
              </option>
            ))}
          </select>
        </FormField>
        {form.employmentStatus === 'notice_period' && (
          <>
            {date('noticePeriodStartDate', 'Notice Period Start', form.joinDate)}
            {date('noticePeriodEndDate', 'Notice Period End', form.noticePeriodStartDate || form.joinDate)}
          </>
        )}
        {form.employmentStatus === 'left_company' && date('separationDate', 'Separation Date', form.joinDate)}
        {form.employmentStatus === 'terminated' && date('terminationDate', 'Termination Date', form.joinDate)}
        {errors.statusDates && <p className="hr-field-error hr-span-2">{errors.statusDates}</p>}
        <FormField label="Screenshot Monitoring">
          <button
            type="button"
            role="switch"
            aria-checked={form.screenshotsEnabled}
            className={form.screenshotsEnabled ? 'hr-switch hr-switch-on' : 'hr-switch'}
            onClick={() => setField('screenshotsEnabled', !form.screenshotsEnabled)}
          >
            <span className="hr-switch-knob" aria-hidden="true" />
            {form.screenshotsEnabled ? 'Enabled' : 'Disabled by HR'}
          </button>
        </FormField>
        <div className="hr-detail">
          <span className="hr-label">Last Clock In</span>
          <span>{employee.lastClockIn || 'Not recorded'}</span>
        </div>
        <div className="hr-detail">
          <span className="hr-label">Last Clock Out</span>
          <span>{employee.lastClockOut || 'Not recorded'}</span>
        </div>
      </DialogForm>
    </Dialog>
  );
}
