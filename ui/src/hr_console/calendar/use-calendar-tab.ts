// The Holiday Calendar tab's state, kept by the console across its loads: the month shown, the
// list filters, the tab notice, the office-leave switch's mark, and the item dialog. The stored
// list itself is the console's (the reports read it too).
import { useMemo, useRef, useState } from 'react';
import type { HrConsoleContext } from '../kit/console-context';
import type { StatusNotice } from '../kit/types';
import {
  calendarFormBody,
  calendarFormErrors,
  calendarItemKey,
  chooseCategory,
  editFormOf,
  mergedCalendarItems,
  newCalendarForm,
  officeLeaveOutcome,
  withOfficeLeave,
  type CalendarFilters,
  type CalendarForm,
  type CalendarItem,
  type CategoryChoice,
  type FormErrors,
} from './calendar-items';
import { deleteHoliday, postOfficeLeave, saveHolidayItem } from './holiday-loaders';
import { replyText } from '../kit/hr-api';

export interface CalendarDialogState {
  open: boolean;
  form: CalendarForm;
  chooser: CategoryChoice;
  errors: FormErrors;
  notice: StatusNotice | null;
  saving: boolean;
}

const closedDialog = (): CalendarDialogState => ({ open: false, form: newCalendarForm(), chooser: 'Holiday', errors: {}, notice: null, saving: false });

export function useCalendarTab(ctx: HrConsoleContext) {
  const [month, setMonth] = useState(() => {
    const now = new Date();
    return new Date(now.getFullYear(), now.getMonth(), 1);
  });
  const [filters, setFilters] = useState<CalendarFilters>({ search: '', month: 'All', category: 'All', status: 'All' });
  const [notice, setNotice] = useState<StatusNotice | null>(null);
  const [savingKey, setSavingKey] = useState<string | null>(null);
  const [dialog, setDialog] = useState<CalendarDialogState>(closedDialog);
  const closeTimer = useRef<number | undefined>(undefined);
  const { token, set, reload } = ctx;
  const stored = ctx.lists.holidays;
  const items = useMemo(() => mergedCalendarItems(stored), [stored]);

  const reloadList = () => reload.holidays().catch((error) => console.error('Failed to load holidays:', error));

  const setFilter = (name: keyof CalendarFilters, value: string) =>
    setFilters((current) => ({ ...current, [name]: value, ...(name === 'category' && value === 'Holiday' ? { status: 'All' } : {}) }));

  const openNew = () => setDialog({ ...closedDialog(), open: true });
  const openEdit = (item: CalendarItem) => {
    if (item.category === 'Holiday') return;
    setDialog({ ...closedDialog(), open: true, ...editFormOf(item) });
  };
  const closeDialog = () => {
    window.clearTimeout(closeTimer.current);
    setDialog(closedDialog());
  };
  const editForm = (fields: Partial<CalendarForm>) => setDialog((current) => ({ ...current, form: { ...current.form, ...fields } }));
  const choose = (choice: CategoryChoice) => setDialog((current) => ({ ...current, chooser: choice, form: chooseCategory(current.form, choice) }));

  const saveCalendarItem = async () => {
    const { form, chooser } = dialog;
    const errors = calendarFormErrors(form, chooser);
    if (Object.keys(errors).length > 0) {
      setDialog((current) => ({ ...current, errors, notice: { type: 'error', message: 'Please fix the highlighted fields before submitting.' } }));
      return;
    }
    const editing = form.id !== undefined && form.id !== null && form.id !== '';
    setDialog((current) => ({ ...current, errors: {}, notice: null, saving: true }));
    try {
      const reply = await saveHolidayItem(token, calendarFormBody(form, chooser), form.id);
      if (!reply.ok) {
        const detail = replyText(reply.body, 'detail') || 'Unknown error';
        setDialog((current) => ({ ...current, saving: false, notice: { type: 'error', message: `Failed to add holiday: ${detail}` } }));
        return;
      }
      void reloadList();
      setDialog((current) => ({ ...current, saving: false, errors: {}, notice: { type: 'success', message: editing ? 'Calendar item updated successfully!' : 'Calendar item added successfully!' } }));
      closeTimer.current = window.setTimeout(() => setDialog(closedDialog()), 900);
    } catch (error) {
      console.error('Failed to add holiday:', error);
      setDialog((current) => ({ ...current, saving: false, notice: { type: 'error', message: 'Network error while adding holiday. Please try again.' } }));
    }
  };

  const deleteCalendarItem = async (id: unknown) => {
    if (!window.confirm('Are you sure you want to delete this calendar item?')) return;
    try {
      const reply = await deleteHoliday(token, id);
      if (!reply.ok) {
        setNotice({ type: 'error', message: 'Failed to delete holiday.' });
        return;
      }
      void reloadList();
      setNotice({ type: 'success', message: 'Holiday deleted successfully.' });
    } catch (error) {
      console.error('Failed to delete holiday:', error);
      setNotice({ type: 'error', message: 'Network error while deleting holiday.' });
    }
  };

  // The dialog's Delete closes the dialog whatever the answer to the confirmation.
  const deleteFromDialog = async () => {
    const id = dialog.form.id;
    closeDialog();
    await deleteCalendarItem(id);
  };

  const toggleOfficeLeave = async (row: CalendarItem) => {
    const key = calendarItemKey(row);
    const mark = row.persistedId !== undefined ? String(row.persistedId) : key;
    const value = !row.office_leave;
    const listId = row.persistedId ?? (row.source === 'Company' ? row.id : `pending-${key}`);
    setSavingKey(mark);
    setNotice(null);
    const copy = stored;
    set.setHolidays((list) => withOfficeLeave(list, row, listId, value));
    const failed = (message: string) => {
      set.setHolidays(copy);
      void reloadList();
      setNotice({ type: 'error', message });
    };
    try {
      const reply = await postOfficeLeave(token, { date: row.date, name: row.name, description: row.description || '', type: row.type ?? 'Public', office_leave: value });
      const outcome = officeLeaveOutcome(reply, value);
      if (!outcome.ok) {
        failed(`Office leave was not updated. ${outcome.reason}`);
        return;
      }
      const saved = outcome.stored;
      if (saved) {
        set.setHolidays((list) => {
          const found = list.some((item) => item.id === saved.id);
          const item = saved as unknown as (typeof list)[number];
          return found ? list.map((entry) => (entry.id === saved.id ? item : entry)) : [...list, item];
        });
      }
      void reloadList();
      setNotice({ type: 'success', message: value ? `${row.name} is now marked as office leave.` : `${row.name} is now marked as a working day.` });
    } catch (error) {
      console.error('Failed to update office leave:', error);
      failed('Network error while updating office leave status.');
    } finally {
      setSavingKey((current) => (current === mark ? null : current));
    }
  };

  return {
    items,
    month,
    setMonth,
    filters,
    setFilter,
    notice,
    savingKey,
    dialog,
    openNew,
    openEdit,
    closeDialog,
    editForm,
    choose,
    saveCalendarItem,
    deleteCalendarItem,
    deleteFromDialog,
    toggleOfficeLeave,
  };
}

export type CalendarTabState = ReturnType<typeof useCalendarTab>;
