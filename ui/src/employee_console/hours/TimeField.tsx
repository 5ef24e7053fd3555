// A time field of the manual-hours form: a button showing the 12-hour time and a picker of
// hours, quarter hours and AM/PM that writes the 24-hour time.
import { type RefObject, useEffect, useId, useLayoutEffect, useRef } from 'react';
import { useAnchoredStyle } from '../kit/anchored';
import {
  type Period,
  formatTime12h,
  parseTime12h,
  pickerHours,
  pickerMinutes,
  pickerPeriods,
  toTime24h,
} from './manual-hours-rules';

export interface TimeFieldProps {
  label: string;
  value: string;
  open: boolean;
  disabled: boolean;
  onToggle: () => void;
  onClose: () => void;
  onChange: (value: string) => void;
}

const pad2 = (n: number) => String(n).padStart(2, '0');

export function TimeField({ label, value, open, disabled, onToggle, onClose, onChange }: TimeFieldProps) {
  const root = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return;
    const onPress = (event: MouseEvent) => {
      if (root.current && !root.current.contains(event.target as Node)) onClose();
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, [open, onClose]);
  const button = useRef<HTMLButtonElement>(null);
  const id = useId();
  const parts = parseTime12h(value);
  const set = (hour: number, minute: number, period: Period) => onChange(toTime24h(hour, minute, period));
  return (
    <div className="ec-field" ref={root}>
      <label htmlFor={id}>{label}</label>
      <button ref={button} id={id} type="button" className="ec-picker-button" disabled={disabled} onClick={onToggle}>
        {value ? formatTime12h(value) : 'Select time'} <span aria-hidden="true">🕒</span>
      </button>
      {open && <TimePicker anchor={button} label={label} parts={parts} set={set} />}
    </div>
  );
}

const below = () => false;

function TimePicker({ anchor, label, parts, set }: { anchor: RefObject<HTMLElement | null>; label: string; parts: ReturnType<typeof parseTime12h>; set: (hour: number, minute: number, period: Period) => void }) {
  const { style } = useAnchoredStyle(anchor, below);
  const popup = useRef<HTMLDivElement>(null);
  // As it opens, a column whose chosen entry is below its fold (09 of 09:00 in the hours)
  // scrolls it to the middle.
  useLayoutEffect(() => {
    for (const chosen of popup.current?.querySelectorAll<HTMLElement>('.ec-chosen') ?? []) {
      const column = chosen.parentElement;
      if (!column) continue;
      const entry = chosen.getBoundingClientRect();
      const box = column.getBoundingClientRect();
      if (entry.bottom > box.bottom) column.scrollTop += entry.top + entry.height / 2 - (box.top + box.height / 2);
    }
  }, []);
  return (
        <div ref={popup} className="ec-popup" style={style} role="group" aria-label={`${label} picker`}>
          <div className="ec-time-columns">
            <div>
              <span className="ec-small ec-muted">Hour</span>
              {pickerHours.map((h) => (
                <button key={h} type="button" className={parts.hour === h ? 'ec-chosen' : ''} onClick={() => set(h, parts.minute, parts.period)}>
                  {pad2(h)}
                </button>
              ))}
            </div>
            <div>
              <span className="ec-small ec-muted">Min</span>
              {pickerMinutes.map((m) => (
                <button key={m} type="button" className={parts.minute === m ? 'ec-chosen' : ''} onClick={() => set(parts.hour, m, parts.period)}>
                  {pad2(m)}
                </button>
              ))}
            </div>
            <div>
              <span className="ec-small ec-muted">Period</span>
              {pickerPeriods.map((p) => (
                <button key={p} type="button" className={parts.period === p ? 'ec-chosen' : ''} onClick={() => set(parts.hour, parts.minute, p)}>
                  {p}
                </button>
              ))}
            </div>
          </div>
        </div>
  );
}
