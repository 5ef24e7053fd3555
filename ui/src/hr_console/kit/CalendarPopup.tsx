// The month panel of DatePicker: month steps, an optional month and year jump, the weekday heads,
// the days of the month (Sunday first), and "Today" and "Clear".
import { monthGrid } from '../../shared/hr-text';
import { toDateKey } from '../../shared/time';

export interface CalendarPopupProps {
  value: string;
  onChange: (key: string) => void;
  isDarkMode: boolean;
  viewMonth: Date;
  setViewMonth: (month: Date) => void;
  minDate?: string;
  maxDate?: string;
  close: () => void;
  enableYearJump?: boolean;
  // Names of the month and year selects: "Month"/"Year" in the floating panel, else the birth form's.
  floating?: boolean;
}

const weekdayHeads = ['Su', 'Mo', 'Tu', 'We', 'Th', 'Fr', 'Sa'];
const monthNames = Array.from({ length: 12 }, (_, month) => new Date(2000, month, 1).toLocaleDateString(undefined, { month: 'long' }));

// The key of a local calendar date (the cells of monthGrid).
export function localDateKey(date: Date): string {
  return `${String(date.getFullYear()).padStart(4, '0')}-${String(date.getMonth() + 1).padStart(2, '0')}-${String(date.getDate()).padStart(2, '0')}`;
}

export function yearRange(shownYear: number, enableYearJump: boolean, minDate?: string, maxDate?: string, currentYear = new Date().getFullYear()): number[] {
  const newest = maxDate ? Number(maxDate.slice(0, 4)) : enableYearJump ? currentYear : shownYear + 10;
  const oldest = minDate ? Number(minDate.slice(0, 4)) : enableYearJump ? 1900 : shownYear - 10;
  const years: number[] = [];
  for (let year = newest; year >= oldest; year -= 1) years.push(year);
  return years;
}

export function CalendarPopup({ value, onChange, isDarkMode, viewMonth, setViewMonth, minDate, maxDate, close, enableYearJump = false, floating = false }: CalendarPopupProps) {
  const today = toDateKey(new Date());
  const year = viewMonth.getFullYear();
  const month = viewMonth.getMonth();
  const outside = (key: string) => (minDate !== undefined && minDate !== '' && key < minDate) || (maxDate !== undefined && maxDate !== '' && key > maxDate);
  const pick = (key: string) => {
    onChange(key);
    close();
  };
  const step = (delta: number) => setViewMonth(new Date(year, month + delta, 1));
  return (
    <div className={`hr-calendar ${isDarkMode ? '' : 'hr-calendar-light'}`} role="dialog" aria-label="Choose date">
      <div className="hr-calendar-head">
        <button type="button" aria-label="Previous month" onClick={() => step(-1)}>
          ‹
        </button>
        {enableYearJump ? (
          <div className="hr-calendar-jump">
            <span className="hr-small hr-muted">Choose month and year</span>
            <div>
              <select aria-label={floating ? 'Month' : 'Birth month'} value={month} onChange={(event) => setViewMonth(new Date(year, Number(event.target.value), 1))}>
                {monthNames.map((name, index) => (
                  <option key={name} value={index}>
                    {name}
                  </option>
                ))}
              </select>
              <select aria-label={floating ? 'Year' : 'Birth year'} value={year} onChange={(event) => setViewMonth(new Date(Number(event.target.value), month, 1))}>
                {yearRange(year, true, minDate, maxDate).map((option) => (
                  <option key={option} value={option}>
                    {option}
                  </option>
                ))}
              </select>
            </div>
          </div>
        ) : (
          <span className="hr-strong">{viewMonth.toLocaleDateString(undefined, { month: 'long', year: 'numeric' })}</span>
        )}
        <button type="button" aria-label="Next month" onClick={() => step(1)}>
          ›
        </button>
      </div>
      <div className="hr-calendar-grid">
        {weekdayHeads.map((head) => (
          <span key={head} className="hr-calendar-weekday">
            {head}
          </span>
        ))}
        {monthGrid(viewMonth).map((cell, index) => {
          if (!cell) return <span key={`empty-${index}`} />;
          const key = localDateKey(cell);
          const classes = ['hr-day', key === value ? 'hr-day-chosen' : '', key === today ? 'hr-day-today' : ''].join(' ');
          return (
            <button key={key} type="button" className={classes} disabled={outside(key)} aria-pressed={key === value} onClick={() => pick(key)}>
              <span className="hr-sr-only">{key}</span>
              <span aria-hidden="true">{cell.getDate()}</span>
            </button>
          );
        })}
      </div>
      <div className="hr-calendar-foot">
        <button type="button" disabled={outside(today)} onClick={() => pick(today)}>
          Today
        </button>
        {value && (
          <button type="button" onClick={() => pick('')}>
            Clear
          </button>
        )}
      </div>
    </div>
  );
}
