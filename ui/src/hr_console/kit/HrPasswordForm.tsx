// The form "HR Account Security": the signed-in HR account's own password change. Its state is
// the console's (useHrPasswordChange); the Settings tab shows it.
import { useState } from 'react';
import { PasswordVisibilityIcon } from '../../shared/PasswordVisibilityIcon';
import { NoticeBanner } from './Feedback';
import { FormField } from './FormField';
import type { HrPasswordChange, HrPasswordFields } from './use-hr-password';

const fieldsShown: Array<{ name: keyof HrPasswordFields; label: string; placeholder: string; autoComplete: string }> = [
  { name: 'current', label: 'Current Password', placeholder: 'Enter current password', autoComplete: 'current-password' },
  { name: 'next', label: 'New Password', placeholder: 'Min. 6 characters', autoComplete: 'new-password' },
  { name: 'confirm', label: 'Confirm Password', placeholder: 'Repeat new password', autoComplete: 'new-password' },
];

function PasswordInput({ id, value, placeholder, autoComplete, disabled, onChange }: { id?: string; value: string; placeholder: string; autoComplete: string; disabled: boolean; onChange: (value: string) => void }) {
  const [visible, setVisible] = useState(false);
  return (
    <div className="hr-password-input">
      <input id={id} type={visible ? 'text' : 'password'} value={value} placeholder={placeholder} autoComplete={autoComplete} disabled={disabled} onChange={(event) => onChange(event.target.value)} />
      <button type="button" title={visible ? 'Hide password' : 'Show password'} aria-label={visible ? 'Hide password' : 'Show password'} disabled={disabled} onClick={() => setVisible(!visible)}>
        <PasswordVisibilityIcon visible={visible} />
      </button>
    </div>
  );
}

export function HrPasswordForm({ change }: { change: HrPasswordChange }) {
  return (
    <form
      className="hr-card hr-password-form"
      aria-label="HR Account Security"
      onSubmit={(event) => {
        event.preventDefault();
        void change.submit();
      }}
    >
      <div className="hr-card-head">
        <span className="hr-badge" aria-hidden="true">
          🔐
        </span>
        <div>
          <h3>HR Account Security</h3>
          <p className="hr-muted">Change the password for the currently signed-in HR account.</p>
        </div>
      </div>
      <NoticeBanner status={change.notice} />
      {fieldsShown.map((field) => (
        <FormField key={field.name} label={field.label}>
          <PasswordInput value={change.fields[field.name]} placeholder={field.placeholder} autoComplete={field.autoComplete} disabled={change.busy} onChange={(value) => change.setField(field.name, value)} />
        </FormField>
      ))}
      <button type="submit" className="hr-primary" disabled={change.busy}>
        {change.busy ? 'Updating Password...' : 'Update HR Password'}
      </button>
    </form>
  );
}
