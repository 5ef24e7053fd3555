// The dialog "Add Developer": a new employee account with its personal details and address.
import { toDateKey } from '../../shared/time';
import { DatePicker } from '../kit/DatePicker';
import { Dialog } from '../kit/Dialog';
import { nicCharacters, phoneDigits } from '../kit/employee-input';
import { FormField } from '../kit/FormField';
import { DialogForm } from './DialogForm';
import type { CreationForm } from './employee-rules';
import type { CreationDialog } from './use-employee-forms';

type TextField = Exclude<keyof CreationForm, 'salary'>;

export function CreateEmployeeDialog({ dialog, isDarkMode, currency }: { dialog: CreationDialog; isDarkMode: boolean; currency: string }) {
  const { form, errors, setField, busy } = dialog;
  const today = toDateKey(new Date());
  const text = (name: TextField, label: string, options: { required?: boolean; placeholder?: string; type?: string; autoComplete?: string } = {}) => (
    <FormField label={label} required={options.required} error={errors[name]}>
      <input
        type={options.type ?? 'text'}
        value={form[name]}
        placeholder={options.placeholder}
        autoComplete={options.autoComplete ?? 'off'}
        onChange={(event) => setField(name, event.target.value)}
      />
    </FormField>
  );
  return (
    <Dialog
      title="Add Developer"
      onClose={dialog.close}
      wide
      footer={
        <>
          <button type="button" className="hr-secondary" onClick={dialog.close}>
            {dialog.added ? 'Close' : 'Cancel'}
          </button>
          <button type="submit" form="hr-add-employee" className="hr-primary" disabled={busy}>
            {busy ? 'Adding…' : 'Add Developer'}
          </button>
        </>
      }
    >
      <DialogForm id="hr-add-employee" notice={dialog.notice} onSubmit={dialog.submit}>
        {text('name', 'Full Name', { required: true, placeholder: 'e.g. Nimal Perera' })}
        {text('nameWithInitial', 'Name with Initial', { placeholder: 'e.g. N. Perera' })}
        {text('email', 'Email', { required: true, type: 'email', placeholder: 'name@company.com' })}
        {text('temporaryPassword', 'Temporary Password', { required: true, type: 'password', placeholder: 'Minimum 6 characters', autoComplete: 'new-password' })}
        {text('confirmPassword', 'Confirm Password', { required: true, type: 'password', placeholder: 'Repeat temporary password', autoComplete: 'new-password' })}
        <FormField label="Joining Date" required error={errors.joinDate}>
          <DatePicker value={form.joinDate} onChange={(value) => setField('joinDate', value)} isDarkMode={isDarkMode} max={today} />
        </FormField>
        <div>
          <FormField label="Phone Number" error={errors.phone}>
            <input type="tel" value={form.phone} placeholder="07XXXXXXXX" inputMode="numeric" onChange={(event) => setField('phone', phoneDigits(event.target.value))} />
          </FormField>
          <p className="hr-counter">{`${form.phone.length}/10 digits`}</p>
        </div>
        <FormField label="Date of Birth" error={errors.dob}>
          <DatePicker value={form.dob} onChange={(value) => setField('dob', value)} isDarkMode={isDarkMode} max={today} enableYearJump />
        </FormField>
        <div>
          <FormField label="NIC Number" error={errors.nic}>
            <input type="text" value={form.nic} placeholder="XXXXXXXXXV or 12 digits" onChange={(event) => setField('nic', nicCharacters(event.target.value))} />
          </FormField>
          <p className="hr-counter">{`${form.nic.length}/12 characters`}</p>
        </div>
        {text('role', 'Designation / Job Title', { placeholder: 'e.g. Senior Developer' })}
        <FormField label={`Monthly Salary (${currency})`} error={errors.salary}>
          <input type="number" min={0} value={form.salary === 0 ? '' : form.salary} onChange={(event) => setField('salary', Number(event.target.value) || 0)} />
        </FormField>
        <h3 className="hr-span-2 hr-section-title">Address</h3>
        {text('addressLine1', 'Address Line 1', { placeholder: 'House / Street' })}
        {text('addressLine2', 'Address Line 2', { placeholder: 'Apartment, suite, etc. (optional)' })}
        {text('city', 'City', { placeholder: 'e.g. Colombo' })}
        {text('postalCode', 'Postal Code', { placeholder: 'e.g. 11500' })}
      </DialogForm>
    </Dialog>
  );
}
