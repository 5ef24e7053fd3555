// The reason templates employees choose from: loaded when the dialog opens and after a change.
import { useState } from 'react';
import type { HrConsoleContext } from '../kit/console-context';
import { failureMessage } from '../kit/hr-api';
import type { StatusNotice } from '../kit/types';
import { loadReasonTemplates, saveTemplate, type LeaveReasonTemplate } from './leave-loaders';

export interface TemplateForm {
  name: string;
  leaveType: string;
  defaultReason: string;
  isActive: boolean;
  displayOrder: number;
}

export const emptyTemplateForm: TemplateForm = { name: '', leaveType: 'All', defaultReason: '', isActive: true, displayOrder: 0 };
export const templateLeaveTypes = ['All', 'Annual', 'Casual', 'Medical', 'Short Leave', 'Special Leave'];

export interface ReasonTemplatesState {
  open: boolean;
  templates: LeaveReasonTemplate[];
  form: TemplateForm;
  editingId: number | null;
  busy: boolean;
  notice: StatusNotice | null;
  openReasonTemplates: () => Promise<void>;
  close: () => void;
  change: (patch: Partial<TemplateForm>) => void;
  edit: (template: LeaveReasonTemplate) => void;
  cancelEdit: () => void;
  saveReasonTemplate: () => Promise<void>;
  toggleReasonTemplate: (template: LeaveReasonTemplate) => Promise<void>;
}

export function useReasonTemplates(ctx: HrConsoleContext): ReasonTemplatesState {
  const [open, setOpen] = useState(false);
  const [templates, setTemplates] = useState<LeaveReasonTemplate[]>([]);
  const [form, setForm] = useState<TemplateForm>(emptyTemplateForm);
  const [editingId, setEditingId] = useState<number | null>(null);
  const [busy, setBusy] = useState(false);
  const [notice, setNotice] = useState<StatusNotice | null>(null);

  const reload = async () => setTemplates(await loadReasonTemplates(ctx.token));

  const openReasonTemplates = async () => {
    setOpen(true);
    setNotice(null);
    try {
      await reload();
    } catch (error) {
      setNotice({ type: 'error', message: failureMessage(error, 'Failed to load templates.') });
    }
  };

  const reset = () => {
    setEditingId(null);
    setForm(emptyTemplateForm);
  };

  const saveReasonTemplate = async () => {
    const name = form.name.trim();
    const defaultReason = form.defaultReason.trim();
    if (!name || !defaultReason) {
      setNotice({ type: 'error', message: 'Template name and default reason are required.' });
      return;
    }
    setBusy(true);
    setNotice(null);
    try {
      const body = { name, leave_type: form.leaveType, default_reason: defaultReason, is_active: form.isActive, display_order: Number(form.displayOrder) || 0 };
      await saveTemplate(ctx.token, editingId, body, 'Failed to save template.');
      await reload();
      reset();
      setNotice({ type: 'success', message: 'Leave reason template saved successfully.' });
    } catch (error) {
      setNotice({ type: 'error', message: failureMessage(error, 'Failed to save template.') });
    } finally {
      setBusy(false);
    }
  };

  const toggleReasonTemplate = async (template: LeaveReasonTemplate) => {
    setBusy(true);
    try {
      await saveTemplate(ctx.token, template.id, { is_active: !template.isActive }, 'Failed to update template.');
      await reload();
    } catch (error) {
      setNotice({ type: 'error', message: failureMessage(error, 'Failed to update template.') });
    } finally {
      setBusy(false);
    }
  };

  return {
    open,
    templates,
    form,
    editingId,
    busy,
    notice,
    openReasonTemplates,
    close: () => setOpen(false),
    change: (patch) => setForm((current) => ({ ...current, ...patch })),
    edit: (template) => {
      setEditingId(template.id);
      setForm({ name: template.name, leaveType: template.leaveType, defaultReason: template.defaultReason, isActive: template.isActive, displayOrder: template.displayOrder });
    },
    cancelEdit: reset,
    saveReasonTemplate,
    toggleReasonTemplate,
  };
}
