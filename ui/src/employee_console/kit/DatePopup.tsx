// The date field's month popup, shared by the leave and manual-hours forms: month and year
// lists, weekday names Sunday first, and one button per day whose enabling the form decides.
// It opens upward when the space below the field is short, and closes on a press outside the
// field or on Escape.
import { type ReactNode, type RefObject, useEffect } from 'react';
import { useAnchoredStyle } from './anchored';
import {
  calendarDayKey,
  daysInMonth,
  firstWeekdayOfMonth,
  longMonthNames,
  weekdayNamesSundayFirst,
} from './console-format';

export interface ShownMonth {
  year: number;
  month: number; // 0 to 11
}

export interface DayLook {
  disabled: boolean;
  selected?: boolean;
  between?: boolean;
  today?: boolean;
}

export interface DatePopupProps {
  // The date field (a press outside it closes the popup) and the button the popup sits by.
  fieldRef: RefObject<HTMLElement | null>;
  anchorRef: RefObject<HTMLElement | null>;
  shown: ShownMonth;
  onShow: (month: ShownMonth) => void;
  dayLook: (key: string) => DayLook;
  onPick: (key: string) => void;
  onClose: () => void;
}

// A day button's content: named by its date key for assistive technology, showing its number.
// A name given by aria-label would leave the shown number out of it.
export function DayName({ dateKey, day }: { dateKey: string; day: number }) {
  return (
    <>
      <span className="ec-sr-only">{dateKey}</span>
      <span aria-hidden="true">{day}</span>
    </>
  );
}

function opensUpward(field: HTMLElement | null): boolean {
  if (!field) return false;
  const rect = field.getBoundingClientRect();
  const below = window.innerHeight - rect.bottom;
  return below < 320 && rect.top > below;
}

export function DatePopup({ fieldRef, anchorRef, shown, onShow, dayLook, onPick, onClose }: DatePopupProps) {
  const { style } = useAnchoredStyle(anchorRef, opensUpward, 300);

  useEffect(() => {
    const onPress = (event: MouseEvent) => {
      if (fieldRef.current && !fieldRef.current.contains(event.target as Node)) onClose();
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    document.addEventListener('mousedown', onPress);
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('mousedown', onPress);
      document.removeEventListener('keydown', onKey);
    };
  }, [fieldRef, onClose]);

  const step = (delta: number) => {
    const date = new Date(shown.year, shown.month + delta, 1);
    onShow({ year: date.getFullYear(), month: date.getMonth() });
  };
  const thisYear = new Date().getFullYear();
  const years = Array.from({ length: 11 }, (_, i) => thisYear - 5 + i);
  const cells: ReactNode[] = [];
  for (let i = 0; i < firstWeekdayOfMonth(shown.year, shown.month); i += 1) {
    cells.push(<span key={`blank-${i}`} />);
  }
  for (let day = 1; day <= daysInMonth(shown.year, shown.month); day += 1) {
    const key = calendarDayKey(shown.year, shown.month, day);
    const look = dayLook(key);
    const classes = [
      look.selected ? 'ec-chosen' : '',
      look.between ? 'ec-between' : '',
      look.today && !look.selected ? 'ec-today' : '',
    ].join(' ');
    cells.push(
      <button
        key={key}
        type="button"
        className={classes}
        disabled={look.disabled}
        aria-pressed={look.selected ? true : undefined}
        onClick={() => onPick(key)}
      >
        <DayName dateKey={key} day={day} />
      </button>,
    );
  }

  return (
    <div className="ec-popup" style={style} role="group" aria-label="Choose a date">
      <div className="ec-popup-head">
        <button type="button" className="ec-ghost" aria-label="Previous month" onClick={() => step(-1)}>
          ‹
        </button>
        <select
          aria-label="Month"
          value={shown.month}
          onChange={(e) => onShow({ ...shown, month: Number(e.target.value) })}
        >
          {longMonthNames.map((name, i) => (
            <option key={name} value={i}>
              {name}
            </option>
          ))}
        </select>
        <select
          aria-label="Year"
          value={shown.year}
          onChange={(e) => onShow({ ...shown, year: Number(e.target.value) })}
        >
          {years.map((year) => (
            <option key={year} value={year}>
              {year}
            </option>
          ))}
        </select>
        <button type="button" className="ec-ghost" aria-label="Next month" onClick={() => step(1)}>
          ›
        </button>
      </div>
      <div className="ec-days">
        {weekdayNamesSundayFirst.map((name) => (
          <span key={name} className="ec-muted">
            {name}
          </span>
        ))}
        {cells}
      </div>
    </div>
  );
}

export function monthOfKey(key: string, fallback = new Date()): ShownMonth {
  const [y, m] = key.split('-').map(Number);
  if (!y || !m) return { year: fallback.getFullYear(), month: fallback.getMonth() };
  return { year: y, month: m - 1 };
}
