// The Company Calendar tab: a month grid of holidays, announcements and events, with the
// chosen day's items in a panel.
import { formatLongDate, toDateKey } from '../../shared/time';
import {
  calendarDayKey,
  daysInMonth,
  firstWeekdayOfMonth,
  parseDateKey,
  weekdayNamesSundayFirst,
} from '../kit/console-format';
import type { CalendarItem } from '../kit/calendar-items';
import { DayName } from '../kit/DatePopup';
import {
  calendarCellLine,
  calendarItemSchedule,
  calendarItemStyle,
} from './calendar-rules';

export interface CompanyCalendarTabProps {
  items: CalendarItem[];
  month: Date; // the first day of the month shown
  onMonth: (month: Date) => void;
  selected: string | null;
  onSelect: (key: string | null) => void;
}

const monthName = (date: Date) => date.toLocaleDateString(undefined, { month: 'long' });

export function monthKeyOf(month: Date): string {
  return `${month.getFullYear()}-${String(month.getMonth() + 1).padStart(2, '0')}`;
}

function ItemCard({ item, today }: { item: CalendarItem; today: string }) {
  return (
    <div className={`ec-item ec-tag-${calendarItemStyle(item)}`} style={{ display: 'block' }}>
      <span className="ec-tag ec-tag-neutral">{item.office_leave ? 'Office Leave' : item.category}</span>
      {item.category !== 'Holiday' && <span className="ec-tag ec-tag-neutral">{calendarItemSchedule(item, today)}</span>}
      {item.category === 'Holiday' && !item.office_leave && <span className="ec-tag ec-tag-neutral">{item.type}</span>}
      <div>
        <strong>{item.name}</strong>
      </div>
      {item.description && <div className="ec-small">{item.description}</div>}
    </div>
  );
}

export function CompanyCalendarTab({ items, month, onMonth, selected, onSelect }: CompanyCalendarTabProps) {
  const year = month.getFullYear();
  const m = month.getMonth();
  const previous = new Date(year, m - 1, 1);
  const next = new Date(year, m + 1, 1);
  const today = toDateKey(new Date());
  const monthItems = items.filter((item) => item.date.startsWith(monthKeyOf(month)));
  const cells = [];
  for (let i = 0; i < firstWeekdayOfMonth(year, m); i += 1) cells.push(<span key={`blank-${i}`} />);
  for (let day = 1; day <= daysInMonth(year, m); day += 1) {
    const key = calendarDayKey(year, m, day);
    const dayItems = items.filter((item) => item.date === key);
    const classes = [
      'ec-cell',
      dayItems.some((i) => i.office_leave) ? 'ec-office' : dayItems.length ? 'ec-has-items' : '',
      key === today ? 'ec-cell-today' : '',
      key === selected ? 'ec-cell-selected' : '',
    ].join(' ');
    cells.push(
      <button key={key} type="button" className={classes} onClick={() => onSelect(key)}>
        <span style={{ display: 'flex', justifyContent: 'space-between' }}>
          <strong className={key === today ? 'ec-accent-text' : undefined}>
            <DayName dateKey={key} day={day} />
          </strong>
          {dayItems.length > 0 && <span className="ec-tag ec-tag-neutral">{dayItems.length}</span>}
        </span>
        {dayItems.slice(0, 2).map((item, i) => (
          <span key={i} className={`ec-cell-line ec-tag-${calendarItemStyle(item)}`}>
            {calendarCellLine(item)}
          </span>
        ))}
        {dayItems.length > 2 && <span className="ec-muted">+{dayItems.length - 2} more</span>}
      </button>,
    );
  }
  const selectedItems = selected ? items.filter((item) => item.date === selected) : [];
  const selectedDate = selected ? parseDateKey(selected) : null;

  return (
    <div>
      <h3>Company Calendar</h3>
      <p className="ec-muted">Company holidays, announcements, and upcoming events shared by HR.</p>
      <div style={{ display: 'flex', gap: 6, marginBottom: 10 }}>
        <span className="ec-tag ec-tag-green">Office Leave</span>
        <span className="ec-tag ec-tag-pink">Announcement</span>
        <span className="ec-tag ec-tag-indigo">Event</span>
      </div>
      <div style={{ display: 'flex', justifyContent: 'space-between', alignItems: 'center', marginBottom: 10 }}>
        <button type="button" className="ec-ghost" onClick={() => onMonth(previous)}>
          {'< '}
          {monthName(previous)}
        </button>
        <strong>{month.toLocaleDateString(undefined, { month: 'long', year: 'numeric' })}</strong>
        <button type="button" className="ec-ghost" onClick={() => onMonth(next)}>
          {monthName(next)}
          {' >'}
        </button>
      </div>
      <div className="ec-month">
        {weekdayNamesSundayFirst.map((name) => (
          <span key={name} className="ec-muted ec-small" style={{ textAlign: 'center' }}>
            {name}
          </span>
        ))}
        {cells}
      </div>
      {monthItems.length === 0 && (
        <div className="ec-empty">
          <strong>No company calendar items for this month</strong>
          Use the month controls to check another period.
        </div>
      )}
      {selected && (
        <div className="ec-card" style={{ marginTop: 12 }} aria-label="Selected Date">
          <div style={{ display: 'flex', justifyContent: 'space-between' }}>
            <div>
              <div className="ec-small ec-muted">Selected Date</div>
              <strong>{selectedDate ? formatLongDate(selectedDate) : selected}</strong>
            </div>
            <button type="button" className="ec-ghost" aria-label="Clear selected date" onClick={() => onSelect(null)}>
              x
            </button>
          </div>
          {selectedItems.length === 0 ? (
            <div className="ec-empty">
              <strong>No items on this date</strong>
              Choose a highlighted date to view calendar details.
            </div>
          ) : (
            <div className="ec-list" style={{ marginTop: 10 }}>
              {selectedItems.map((item, i) => (
                <ItemCard key={i} item={item} today={today} />
              ))}
            </div>
          )}
        </div>
      )}
    </div>
  );
}
