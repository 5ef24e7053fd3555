// The "Manual Hours & Requests" panel of the attendance tab: its filters, notice, the entry being
// acted on, and the entry, reject and delete dialogs. It reads and sets the attendance tab's
// selected employee and date, and reloads that employee's day after a change.
import { useState } from 'react';
import { toDateKey } from '../../shared/time';
import type { HrConsoleContext } from '../kit/console-context';
import { failureMessage } from '../kit/hr-api';
import type { StatusNotice } from '../kit/types';
import { addManualEntries, decideManualHours, deleteManualEntry, updateManualEntry } from './manual-hours-api';
import { clockTime, manualEntryErrors, type ManualEntryErrors, type ManualEntryForm, type ManualFilters, type ManualHoursEntry } from './manual-hours-rules';

// What the panel reads and sets of the attendance tab: its selected employee (0 for none) and
// date, and the load of one employee's day.
export interface AttendanceSelection {
  employeeId: number;
  date: string;
  selectEmployee: (id: number) => void;
  setDate: (key: string) => void;
  loadDayOf: (employeeId: number, date: string) => Promise<unknown>;
}

export interface EntryDialog {
  open: boolean;
  editing: ManualHoursEntry | null;
  selected: number[];
  search: string;
  form: ManualEntryForm;
  errors: ManualEntryErrors;
  saving: boolean;
}

const closedEntry = (): EntryDialog => ({
  open: false,
  editing: null,
  selected: [],
  search: '',
  form: { date: '', startTime: '09:00', endTime: '10:00', activityType: 'Office Meeting', reason: '', notes: '' },
  errors: {},
  saving: false,
});

export function useManualHours(ctx: HrConsoleContext, attendance: AttendanceSelection) {
  const { token, reload } = ctx;
  const [filters, setFilters] = useState<ManualFilters>({ search: '', status: 'all', date: '' });
  const [notice, setNotice] = useState<StatusNotice | null>(null);
  const [actingId, setActingId] = useState<number | null>(null);
  const [reject, setReject] = useState<{ entry: ManualHoursEntry | null; reason: string; error: string | null }>({ entry: null, reason: '', error: null });
  const [deleting, setDeleting] = useState<ManualHoursEntry | null>(null);
  const [entry, setEntry] = useState<EntryDialog>(closedEntry);
  const status = ctx.loadStatus.manualHoursRequests;

  const refresh = () => reload.manualHoursRequests();
  // The entries, the employees and, when given, one employee's day, all at once.
  const reloadAfterChange = async (day?: { employeeId: number; date: string }) => {
    await Promise.all([reload.manualHoursRequests(), reload.employees().catch(() => undefined), day && day.employeeId ? attendance.loadDayOf(day.employeeId, day.date) : undefined]);
  };

  const decide = async (target: ManualHoursEntry, decision: 'Approved' | 'Rejected', reason = ''): Promise<boolean> => {
    setActingId(target.id);
    setNotice(null);
    setReject((current) => ({ ...current, error: null }));
    try {
      await decideManualHours(token, target.id, decision, reason);
      await reloadAfterChange(attendance.employeeId ? { employeeId: attendance.employeeId, date: attendance.date } : undefined);
      setNotice({ type: 'success', message: `Manual hours request ${decision.toLowerCase()} successfully.` });
      return true;
    } catch (error) {
      const message = failureMessage(error, `Failed to ${decision.toLowerCase()} manual hours.`);
      if (decision === 'Rejected') setReject((current) => ({ ...current, error: message }));
      else setNotice({ type: 'error', message });
      return false;
    } finally {
      setActingId(null);
    }
  };

  const submitReject = async () => {
    if (!reject.entry) return;
    const reason = reject.reason.trim();
    if (!reason) {
      setReject((current) => ({ ...current, error: 'Please enter a rejection reason.' }));
      return;
    }
    if (await decide(reject.entry, 'Rejected', reason)) setReject({ entry: null, reason: '', error: null });
  };

  const openNew = (employeeId = attendance.employeeId, date = attendance.date) =>
    setEntry({ ...closedEntry(), open: true, selected: employeeId ? [employeeId] : [], form: { ...closedEntry().form, date: date || toDateKey(new Date()) } });

  const openEdit = (item: ManualHoursEntry) =>
    setEntry({
      ...closedEntry(),
      open: true,
      editing: item,
      selected: [item.employeeId],
      form: {
        date: item.date,
        startTime: clockTime(item.startTime) ?? '09:00',
        endTime: clockTime(item.endTime) ?? '10:00',
        activityType: item.activityType ?? 'Other',
        reason: item.reason,
        notes: item.notes ?? '',
      },
    });

  const closeEntry = () => setEntry((current) => (current.saving ? current : closedEntry()));
  const editEntry = (fields: Partial<EntryDialog>) => setEntry((current) => ({ ...current, ...fields }));
  const editForm = (fields: Partial<ManualEntryForm>) => setEntry((current) => ({ ...current, form: { ...current.form, ...fields } }));

  const saveEntry = async () => {
    const { form, selected, editing } = entry;
    const errors = manualEntryErrors(form, selected.length, editing !== null, toDateKey(new Date()));
    if (Object.keys(errors).length > 0) {
      setEntry((current) => ({ ...current, errors }));
      return;
    }
    setEntry((current) => ({ ...current, errors: {}, saving: true }));
    setNotice(null);
    try {
      if (editing) await updateManualEntry(token, editing.id, form);
      else await addManualEntries(token, selected, form);
      const target = editing ? editing.employeeId : selected[0];
      const chosen = attendance.employeeId;
      const show = chosen ? (chosen === editing?.employeeId || selected.includes(chosen) ? chosen : 0) : target;
      attendance.setDate(form.date);
      if (!chosen && show) attendance.selectEmployee(show);
      await reloadAfterChange(show ? { employeeId: show, date: form.date } : undefined);
      const count = selected.length;
      setNotice({
        type: 'success',
        message: editing ? 'Manual hours entry updated and attendance recalculated.' : `Manual hours added to ${count} employee${count === 1 ? '' : 's'} and attendance recalculated.`,
      });
      setEntry(closedEntry());
    } catch (error) {
      setEntry((current) => ({ ...current, saving: false, errors: { form: failureMessage(error, 'Failed to save manual hours.') } }));
    }
  };

  const confirmDelete = async () => {
    const target = deleting;
    if (!target) return;
    setActingId(target.id);
    setNotice(null);
    try {
      await deleteManualEntry(token, target.id);
      setDeleting(null);
      const sameEmployee = attendance.employeeId === target.employeeId;
      await reloadAfterChange(sameEmployee ? { employeeId: target.employeeId, date: target.date } : undefined);
      if (sameEmployee) attendance.setDate(target.date);
      setNotice({ type: 'success', message: 'Manual hours entry deleted and attendance recalculated.' });
    } catch (error) {
      setNotice({ type: 'error', message: failureMessage(error, 'Failed to delete manual hours.') });
    } finally {
      setActingId(null);
    }
  };

  return {
    entries: ctx.lists.manualHoursRequests,
    loading: status?.loading === true,
    loadError: status?.error ?? null,
    refresh,
    filters,
    setFilter: (name: keyof ManualFilters, value: string) => setFilters((current) => ({ ...current, [name]: value })),
    notice,
    actingId,
    approve: (item: ManualHoursEntry) => void decide(item, 'Approved'),
    reject,
    openReject: (item: ManualHoursEntry) => setReject({ entry: item, reason: '', error: null }),
    setRejectReason: (reason: string) => setReject((current) => ({ ...current, reason })),
    closeReject: () => setReject((current) => (actingId !== null ? current : { entry: null, reason: '', error: null })),
    submitReject,
    deleting,
    openDelete: setDeleting,
    closeDelete: () => setDeleting((current) => (actingId !== null ? current : null)),
    confirmDelete,
    entry,
    openNew,
    openEdit,
    closeEntry,
    editEntry,
    editForm,
    saveEntry,
  };
}

export type ManualHoursState = ReturnType<typeof useManualHours>;
