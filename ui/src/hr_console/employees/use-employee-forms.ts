// The creation and edit dialogs of the directory: their forms, field errors, notices and saves.
import { useEffect, useRef, useState } from 'react';
import { apiErrorText } from '../../shared/hr-text';
import type { HrConsoleContext } from '../kit/console-context';
import { failureMessage, replyObject, replyText } from '../kit/hr-api';
import type { EmployeeRecord, StatusNotice } from '../kit/types';
import {
  creationBody,
  creationErrors,
  editBody,
  editErrors,
  editFormOf,
  emptyCreationForm,
  statusDateFields,
  type CreationForm,
  type EditForm,
  type FieldErrors,
} from './employee-rules';
import { createEmployee, updateEmployee } from './employees-api';

export interface FormDialog<F> {
  form: F;
  errors: FieldErrors;
  notice: StatusNotice | null;
  busy: boolean;
  setField: <K extends keyof F>(name: K, value: F[K]) => void;
  submit: () => Promise<void>;
  close: () => void;
}

export interface CreationDialog extends FormDialog<CreationForm> {
  open: boolean;
  // After a success the dialog stays open and its "Cancel" reads "Close".
  added: boolean;
  show: () => void;
}

const hasErrors = (errors: FieldErrors) => Object.keys(errors).length > 0;

export function useCreationDialog(ctx: HrConsoleContext): CreationDialog {
  const [open, setOpen] = useState(false);
  const [form, setForm] = useState<CreationForm>(emptyCreationForm);
  const [errors, setErrors] = useState<FieldErrors>({});
  const [notice, setNotice] = useState<StatusNotice | null>(null);
  const [busy, setBusy] = useState(false);
  const [added, setAdded] = useState(false);

  const submit = async () => {
    const found = creationErrors(form);
    setErrors(found);
    if (hasErrors(found)) {
      setNotice({ type: 'error', message: 'Please fix the highlighted fields before submitting.' });
      return;
    }
    setBusy(true);
    try {
      const body = creationBody(form);
      const reply = await createEmployee(ctx.token, body);
      if (!reply.ok) {
        const { detail } = replyObject(reply.body);
        setNotice({ type: 'error', message: `Failed to add employee: ${detail === undefined || detail === null ? 'Unknown error' : apiErrorText({ detail }, 'Unknown error')}` });
        return;
      }
      const name = replyText(reply.body, 'name') || body.name;
      setNotice({ type: 'success', message: `${name} was added successfully.` });
      setForm(emptyCreationForm);
      setErrors({});
      setAdded(true);
      try {
        await ctx.reload.employees();
      } catch {
        setNotice({ type: 'success', message: `${name} was added successfully. Refresh the employee list to see the new record.` });
      }
    } catch {
      setNotice({ type: 'error', message: 'Network error while adding employee. Please try again.' });
    } finally {
      setBusy(false);
    }
  };

  return {
    open,
    added,
    form,
    errors,
    notice,
    busy,
    setField: (name, value) => setForm((old) => ({ ...old, [name]: value })),
    submit,
    show: () => {
      setAdded(false);
      setOpen(true);
    },
    // What was typed stays for the next opening; only the notice goes.
    close: () => {
      setOpen(false);
      setNotice(null);
    },
  };
}

export interface EditDialog extends FormDialog<EditForm> {
  employee: EmployeeRecord | null;
  show: (employee: EmployeeRecord) => void;
  setStatus: (status: string) => void;
}

export const editCloseDelayMs = 700;

export function useEditDialog(ctx: HrConsoleContext): EditDialog {
  const [employee, setEmployee] = useState<EmployeeRecord | null>(null);
  const [form, setForm] = useState<EditForm>(() => editFormOf({ id: 0, name: '', email: '' }));
  const [errors, setErrors] = useState<FieldErrors>({});
  const [notice, setNotice] = useState<StatusNotice | null>(null);
  const [busy, setBusy] = useState(false);
  const closeTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(closeTimer.current), []);

  const close = () => {
    clearTimeout(closeTimer.current);
    setEmployee(null);
  };

  const submit = async () => {
    if (!employee) return;
    const found = editErrors(form);
    setErrors(found);
    if (hasErrors(found)) return;
    setBusy(true);
    try {
      const reply = await updateEmployee(ctx.token, employee.id, editBody(form));
      if (!reply.ok) {
        setNotice({ type: 'error', message: apiErrorText(reply.body, 'Failed to update employee') });
        return;
      }
      await ctx.reload.employees().catch(() => undefined);
      setNotice({ type: 'success', message: 'Employee details updated successfully.' });
      closeTimer.current = setTimeout(() => {
        setEmployee(null);
        setNotice(null);
      }, editCloseDelayMs);
    } catch (error) {
      setNotice({ type: 'error', message: failureMessage(error, 'Failed to update employee.') });
    } finally {
      setBusy(false);
    }
  };

  return {
    employee,
    form,
    errors,
    notice,
    busy,
    setField: (name, value) => setForm((old) => ({ ...old, [name]: value })),
    setStatus: (status) => {
      setForm((old) => ({ ...old, employmentStatus: status }));
      setErrors((old) => Object.fromEntries(Object.entries(old).filter(([field]) => !statusDateFields.includes(field))));
    },
    submit,
    show: (record) => {
      clearTimeout(closeTimer.current);
      setEmployee(record);
      setForm(editFormOf(record));
      setErrors({});
      setNotice(null);
    },
    close,
  };
}
