// The Request Leave overlay: type, special kind, short and medical details, the date or the
// annual range with its popup, the reason and the notes.
import { useId, useRef, useState } from 'react';
import { formatLocaleDate, toDateKey } from '../../shared/time';
import { DatePopup, type ShownMonth, monthOfKey } from '../kit/DatePopup';
import { RequestDialog } from '../kit/RequestDialog';
import { parseDateKey } from '../kit/console-format';
import {
  type LeaveType,
  changeLeaveType,
  isAnnualRange,
  leaveTypeOptions,
  remainingAnnualDays,
  specialLeaveKinds,
} from './leave-request';
import { type LeavePolicy, type LeaveRequest, dateKeysBetween, fallbackPolicy } from './leave-rules';
import type { LeaveFormState } from './use-leave-form';

export interface LeaveRequestDialogProps {
  state: LeaveFormState;
  policy: LeavePolicy | null;
  requests: LeaveRequest[];
  joiningDate: string | null | undefined;
}

const shownDate = (key: string, empty: string) => {
  const date = parseDateKey(key);
  return date ? formatLocaleDate(date) : empty;
};

export function LeaveRequestDialog({ state, policy, requests, joiningDate }: LeaveRequestDialogProps) {
  const { form, setForm } = state;
  const fieldRef = useRef<HTMLDivElement>(null);
  const dateId = useId();
  const anchorRef = useRef<HTMLDivElement>(null);
  const [popupOpen, setPopupOpen] = useState(false);
  const [mode, setMode] = useState<'start' | 'end'>('start');
  const [shown, setShown] = useState<ShownMonth>(() => monthOfKey(form.date));
  const p = policy ?? fallbackPolicy;
  const today = toDateKey(new Date());
  const range = isAnnualRange(form);

  const pick = (key: string) => {
    if (!range) {
      setForm({ ...form, date: key, endDate: key });
      setPopupOpen(false);
    } else if (mode === 'start') {
      setForm({ ...form, date: key, endDate: form.endDate && form.endDate >= key ? form.endDate : key });
      setMode('end');
    } else {
      if (key < form.date) setForm({ ...form, date: key, endDate: form.date });
      else setForm({ ...form, endDate: key });
      setPopupOpen(false);
    }
  };
  const toggleFor = (which: 'start' | 'end') => {
    if (mode === which) setPopupOpen((value) => !value);
    else {
      setMode(which);
      setPopupOpen(true);
    }
  };
  const days = dateKeysBetween(form.date, form.endDate || form.date).length;
  const remaining = Math.max(remainingAnnualDays(form, { todayKey: today, requests, policy: p, joiningDate }), 0);
  const activeTemplates = state.templates.filter((t) => t.is_active === true);
  const chosenTemplate = activeTemplates.find((t) => String(t.id) === form.reasonTemplateId);

  return (
    <RequestDialog
      title="Request Leave"
      labelledBy="ec-leave-title"
      state={state}
      submitLabel="Submit Request"
      successText="✓ Leave request submitted successfully!"
    >
      <label className="ec-field">
        Leave Type *
        <select value={form.type} onChange={(e) => setForm(changeLeaveType(form, e.target.value as LeaveType))}>
          {leaveTypeOptions.map((o) => (
            <option key={o.value} value={o.value}>
              {o.label}
            </option>
          ))}
        </select>
      </label>
      {form.type === 'Special Leave' && (
        <label className="ec-field">
          Special Leave Type *
          <select
            value={form.specialLeaveType}
            onChange={(e) => setForm({ ...form, specialLeaveType: e.target.value, specialLeaveOther: '' })}
          >
            {specialLeaveKinds.map((kind) => (
              <option key={kind}>{kind}</option>
            ))}
          </select>
        </label>
      )}
      {form.type === 'Special Leave' && form.specialLeaveType === 'Other' && (
        <label className="ec-field">
          Specify Other Special Leave *
          <input
            maxLength={255}
            placeholder="Enter the special leave type"
            value={form.specialLeaveOther}
            onChange={(e) => setForm({ ...form, specialLeaveOther: e.target.value })}
          />
        </label>
      )}
      {form.type === 'Short Leave' && (
        <div className="ec-tile-box">
          <div>
            Fixed Duration <strong>{p.shortLeaveHours} hours</strong>
          </div>
          <div className="ec-small ec-muted">Monthly allowance: {p.shortLeaveTotal} short leaves.</div>
        </div>
      )}
      {form.type === 'Medical' && (
        <div className="ec-field">
          Medical Leave Duration *
          <div style={{ display: 'flex', gap: 8 }}>
            {(['half_day', 'full_day'] as const).map((value) => (
              <button
                key={value}
                type="button"
                className={`ec-ghost ${form.medicalLeaveDuration === value ? 'ec-chosen' : ''}`}
                aria-pressed={form.medicalLeaveDuration === value}
                onClick={() => setForm({ ...form, medicalLeaveDuration: value })}
              >
                {value === 'half_day' ? 'Half Day' : 'Full Day'}
              </button>
            ))}
          </div>
        </div>
      )}
      {form.type === 'Annual' && (
        <label style={{ display: 'flex', gap: 8, alignItems: 'center' }}>
          <input
            type="checkbox"
            checked={form.annualOneDay}
            onChange={(e) => setForm({ ...form, annualOneDay: e.target.checked, endDate: e.target.checked ? form.date : form.endDate })}
          />
          One-day annual leave
        </label>
      )}
      <div className="ec-field" ref={fieldRef}>
        <label htmlFor={range ? undefined : dateId}>{range ? 'Date Range *' : 'Date *'}</label>
        <div ref={anchorRef}>
        {range ? (
          <div style={{ display: 'flex', gap: 8 }}>
            <button type="button" className="ec-picker-button" onClick={() => toggleFor('start')}>
              <span className="ec-small ec-muted">From</span> {shownDate(form.date, 'Select date')}
            </button>
            <button type="button" className="ec-picker-button" onClick={() => toggleFor('end')}>
              <span className="ec-small ec-muted">To</span> {shownDate(form.endDate, 'Select end date')}
            </button>
          </div>
        ) : (
          <button
            type="button"
            id={dateId}
            className="ec-picker-button"
            onClick={() => {
              setMode('start');
              setPopupOpen((value) => !value);
            }}
          >
            {shownDate(form.date, 'Select date')} <span aria-hidden="true">📅</span>
          </button>
        )}
        </div>
        {popupOpen && (
          <DatePopup
            fieldRef={fieldRef}
            anchorRef={anchorRef}
            shown={shown}
            onShow={setShown}
            onPick={pick}
            onClose={() => setPopupOpen(false)}
            dayLook={(key) => ({
              disabled: key < today,
              selected: key === form.date || (range && key === form.endDate),
              between: range && days > 1 && key > form.date && key < form.endDate,
              today: key === today,
            })}
          />
        )}
        {range && (
          <span className={`ec-small ${days > remaining ? 'ec-red' : 'ec-muted'}`}>
            Selected {days} day(s). Available annual leave: {remaining}.
          </span>
        )}
      </div>
      <label className="ec-field">
        Leave Reason *
        <select
          value={form.reasonTemplateId}
          onChange={(e) => {
            const id = e.target.value;
            const template = activeTemplates.find((t) => String(t.id) === id);
            setForm({ ...form, reasonTemplateId: id, reason: id === 'other' ? '' : (template?.default_reason ?? '') });
          }}
        >
          <option value="">{state.templatesLoading ? 'Loading reasons…' : 'Select a reason…'}</option>
          {activeTemplates.map((t) => (
            <option key={String(t.id)} value={String(t.id)}>
              {t.leave_type && t.leave_type !== 'All' ? `${t.name} (${t.leave_type})` : t.name}
            </option>
          ))}
          <option value="other">Other — provide an explanation</option>
        </select>
      </label>
      {form.reasonTemplateId === 'other' ? (
        <label className="ec-field">
          Other Reason *
          <textarea
            maxLength={1000}
            placeholder="Explain your reason for leave"
            value={form.reason}
            onChange={(e) => setForm({ ...form, reason: e.target.value })}
          />
        </label>
      ) : (
        chosenTemplate && <div className="ec-tile-box ec-small">{form.reason}</div>
      )}
      <label className="ec-field">
        Additional Details (Optional)
        <textarea
          maxLength={2000}
          placeholder="Add any details HR should know"
          value={form.additionalNotes}
          onChange={(e) => setForm({ ...form, additionalNotes: e.target.value })}
        />
      </label>
    </RequestDialog>
  );
}
