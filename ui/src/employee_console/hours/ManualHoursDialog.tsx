// The Log Manual Hours overlay: a past date, start and end times (a request may run past
// midnight), the computed hours and the reason.
import { useEffect, useId, useRef, useState } from 'react';
import { formatLocaleDate, toDateKey } from '../../shared/time';
import { DatePopup, type ShownMonth, monthOfKey } from '../kit/DatePopup';
import { RequestDialog } from '../kit/RequestDialog';
import { parseDateKey } from '../kit/console-format';
import { TimeField } from './TimeField';
import { hoursLabel, manualHoursBetween } from './manual-hours-rules';
import type { ManualHoursFormState } from './use-manual-hours-form';

export function ManualHoursDialog({ state }: { state: ManualHoursFormState }) {
  const { form, setForm } = state;
  const dateRef = useRef<HTMLDivElement>(null);
  const dateId = useId();
  const dateButton = useRef<HTMLButtonElement>(null);
  const [popupOpen, setPopupOpen] = useState(false);
  const [shown, setShown] = useState<ShownMonth>(() => monthOfKey(form.date));
  const [picker, setPicker] = useState<'start' | 'end' | null>(null);
  const locked = state.submitting || state.success;
  const today = toDateKey(new Date());
  const date = parseDateKey(form.date);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setPicker(null);
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, []);

  return (
    <RequestDialog
      title="Log Manual Hours"
      labelledBy="ec-manual-title"
      state={state}
      submitLabel="Submit Request"
      successText="✓ Manual hours request submitted successfully!"
    >
      <div className="ec-field" ref={dateRef}>
        <label htmlFor={dateId}>Date *</label>
        <button
          ref={dateButton}
          id={dateId}
          type="button"
          className="ec-picker-button"
          disabled={locked}
          onClick={() => setPopupOpen((value) => !value)}
        >
          {date ? formatLocaleDate(date) : 'Select date'} <span aria-hidden="true">📅</span>
        </button>
        {popupOpen && (
          <DatePopup
            fieldRef={dateRef}
            anchorRef={dateButton}
            shown={shown}
            onShow={setShown}
            onClose={() => setPopupOpen(false)}
            onPick={(key) => {
              setForm({ ...form, date: key });
              setPopupOpen(false);
            }}
            dayLook={(key) => ({ disabled: key >= today, selected: key === form.date, today: key === today })}
          />
        )}
      </div>
      <div style={{ display: 'grid', gridTemplateColumns: '1fr 1fr', gap: 10 }}>
        <TimeField
          label="Start Time *"
          value={form.startTime}
          open={picker === 'start'}
          disabled={locked}
          onToggle={() => setPicker((p) => (p === 'start' ? null : 'start'))}
          onClose={() => setPicker((p) => (p === 'start' ? null : p))}
          onChange={(startTime) => setForm({ ...form, startTime })}
        />
        <TimeField
          label="End Time *"
          value={form.endTime}
          open={picker === 'end'}
          disabled={locked}
          onToggle={() => setPicker((p) => (p === 'end' ? null : 'end'))}
          onClose={() => setPicker((p) => (p === 'end' ? null : p))}
          onChange={(endTime) => setForm({ ...form, endTime })}
        />
      </div>
      {form.startTime && form.endTime && (
        <div className="ec-tile-box">
          Calculated hours: <strong>{hoursLabel(manualHoursBetween(form.startTime, form.endTime))}</strong>
        </div>
      )}
      <label className="ec-field">
        Reason *
        <textarea
          rows={3}
          placeholder="Reason for extra hours"
          value={form.reason}
          onChange={(e) => setForm({ ...form, reason: e.target.value })}
        />
      </label>
    </RequestDialog>
  );
}
