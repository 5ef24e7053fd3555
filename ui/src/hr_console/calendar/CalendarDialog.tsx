// The dialog that adds or edits a calendar item: its date (locked once stored), category, name,
// description, holiday type and office leave, or status for an edited announcement or event.
import { DatePicker } from '../kit/DatePicker';
import { Dialog } from '../kit/Dialog';
import { NoticeBanner } from '../kit/Feedback';
import { FormField } from '../kit/FormField';
import { HolidayTypeSelect } from '../kit/HolidayTypeSelect';
import { normalizeHolidayCategory } from '../../shared/holidays';
import type { CategoryChoice } from './calendar-items';
import type { CalendarTabState } from './use-calendar-tab';

const choices: CategoryChoice[] = ['Holiday', 'Announcement', 'Event', 'Other'];

export function CalendarDialog({ tab, isDarkMode }: { tab: CalendarTabState; isDarkMode: boolean }) {
  const { dialog } = tab;
  if (!dialog.open) return null;
  const { form, chooser, errors, saving } = dialog;
  const editing = form.id !== undefined && form.id !== null && form.id !== '';
  const holiday = chooser === 'Holiday';
  const calendarType = chooser === 'Other' ? form.category || 'Other' : normalizeHolidayCategory(form.category);
  return (
    <Dialog
      title={editing ? 'Edit Calendar Item' : 'Add Calendar Item'}
      subtitle="Create holidays, announcements, and upcoming company events."
      onClose={tab.closeDialog}
      footer={
        <>
          {editing && (
            <button type="button" className="hr-danger hr-cal-waiting" disabled={saving} onClick={() => void tab.deleteFromDialog()}>
              Delete
            </button>
          )}
          <button type="button" className="hr-secondary" onClick={tab.closeDialog}>
            Cancel
          </button>
          <button type="button" className="hr-primary hr-cal-waiting" disabled={saving} onClick={() => void tab.saveCalendarItem()}>
            {saving ? (
              <>
                <span className="hr-inline-spinner" aria-hidden="true" />
                Saving...
              </>
            ) : (
              'Save Calendar Item'
            )}
          </button>
        </>
      }
    >
      <NoticeBanner status={dialog.notice} />
      <div className={`hr-cal-summary ${form.office_leave ? 'hr-cal-summary-leave' : ''}`}>
        <div>
          <div className="hr-label">Selected Date</div>
          <div className="hr-strong">{form.date || 'Not selected'}</div>
        </div>
        <div>
          <div className="hr-label">Calendar Type</div>
          <div className="hr-strong">{calendarType}</div>
        </div>
      </div>
      <div className="hr-cal-form">
        <FormField label="Date" required error={errors.date}>
          {editing ? (
            <div className="hr-strong">
              {form.date} <span className="hr-chip hr-chip-slate">Locked</span>
            </div>
          ) : (
            <DatePicker value={form.date} onChange={(date) => tab.editForm({ date })} isDarkMode={isDarkMode} />
          )}
        </FormField>
        <FormField label="Item Category" error={errors.category}>
          <div className="hr-cal-choices">
            <div role="group" aria-label="Item Category">
              {choices.map((choice) => (
                <button key={choice} type="button" className={chooser === choice ? 'hr-primary' : 'hr-secondary'} aria-pressed={chooser === choice} onClick={() => tab.choose(choice)}>
                  {choice}
                </button>
              ))}
            </div>
            {chooser === 'Other' && (
              <input aria-label="Category name" placeholder="Type category, e.g. Training, Deadline" value={form.category} onChange={(event) => tab.editForm({ category: event.target.value })} />
            )}
          </div>
        </FormField>
        <FormField label={holiday ? 'Holiday Name' : 'Title'} required error={errors.name}>
          <input
            placeholder={holiday ? 'e.g. Vesak Full Moon Poya Day' : 'e.g. Staff meeting reminder'}
            value={form.name}
            onChange={(event) => tab.editForm({ name: event.target.value })}
          />
        </FormField>
        <FormField label="Small Description">
          <textarea rows={2} placeholder="Optional note for HR and employees" value={form.description} onChange={(event) => tab.editForm({ description: event.target.value })} />
        </FormField>
        {holiday && (
          <>
            <FormField label="Holiday Type" required>
              <HolidayTypeSelect value={form.type} onChange={(type) => tab.editForm({ type })} isDarkMode={isDarkMode} />
            </FormField>
            <FormField label="Office Leave">
              <div role="radiogroup" aria-label="Office Leave" className="hr-cal-leave-choice">
                <button type="button" role="radio" aria-checked={form.office_leave} className={form.office_leave ? 'hr-primary' : 'hr-secondary'} onClick={() => tab.editForm({ office_leave: true })}>
                  Office Leave <span className="hr-small">Shown to employees</span>
                </button>
                <button type="button" role="radio" aria-checked={!form.office_leave} className={!form.office_leave ? 'hr-primary' : 'hr-secondary'} onClick={() => tab.editForm({ office_leave: false })}>
                  Working Day <span className="hr-small">Hidden from calendar</span>
                </button>
              </div>
            </FormField>
          </>
        )}
        {editing && !holiday && (
          <FormField label="Status">
            <select value={form.status} onChange={(event) => tab.editForm({ status: event.target.value })}>
              {['Scheduled', 'Postponed', 'Cancelled'].map((status) => (
                <option key={status} value={status}>
                  {status}
                </option>
              ))}
            </select>
          </FormField>
        )}
      </div>
    </Dialog>
  );
}
