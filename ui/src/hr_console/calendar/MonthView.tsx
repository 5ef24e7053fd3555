// The month view of the company calendar: the bar with the neighbouring months, the legend and
// the grid of days with their items.
import { monthGrid } from '../../shared/hr-text';
import { toDateKey } from '../../shared/time';
import { calendarItemStatus, type CalendarItem } from './calendar-items';
import { cellTone, itemTone, monthOnly, monthTitle } from './calendar-look';

const weekdays = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];
const legend: Array<[string, string]> = [
  ['Office Leave', 'emerald'],
  ['Mercantile', 'orange'],
  ['Public', 'sky'],
  ['Company', 'purple'],
  ['Announcement', 'pink'],
  ['Event', 'indigo'],
];

export interface MonthViewProps {
  month: Date;
  items: CalendarItem[];
  onMonth: (month: Date) => void;
  onOpen: (item: CalendarItem) => void;
}

export function MonthView({ month, items, onMonth, onOpen }: MonthViewProps) {
  const previous = new Date(month.getFullYear(), month.getMonth() - 1, 1);
  const next = new Date(month.getFullYear(), month.getMonth() + 1, 1);
  const todayKey = toDateKey(new Date());
  return (
    <section className="hr-card hr-cal-month" aria-label="Month view">
      <div className="hr-cal-month-bar">
        <button type="button" className="hr-secondary" onClick={() => onMonth(previous)}>
          ← {monthOnly(previous)}
        </button>
        <h3>{monthTitle(month)}</h3>
        <button type="button" className="hr-secondary" onClick={() => onMonth(next)}>
          {monthOnly(next)} →
        </button>
      </div>
      <ul className="hr-cal-month-legend">
        {legend.map(([label, tone]) => (
          <li key={label} className={`hr-cal-${tone}`}>
            {label}
          </li>
        ))}
      </ul>
      <div className="hr-cal-month-grid">
        {weekdays.map((day) => (
          <div key={day} className="hr-cal-month-weekday">
            {day}
          </div>
        ))}
        {monthGrid(month).map((date, index) => {
          if (!date) return <div key={`empty-${index}`} className="hr-cal-month-cell hr-cal-month-empty" />;
          const key = toDateKey(date);
          const dayItems = items.filter((item) => item.date === key);
          const officeLeave = dayItems.some((item) => item.category === 'Holiday' && item.office_leave);
          return (
            <div key={key} className={`hr-cal-month-cell hr-cal-${cellTone(dayItems)} ${key === todayKey ? 'hr-cal-month-today' : ''}`} role="group" aria-label={key}>
              <div className="hr-cal-month-cell-head">
                <span className="hr-cal-month-day">{date.getDate()}</span>
                {officeLeave && (
                  <span className="hr-cal-badge" title="Office leave">
                    Office Leave
                  </span>
                )}
                {dayItems.length > 0 && <span className="hr-muted hr-small">{dayItems.length}</span>}
              </div>
              {dayItems.slice(0, 2).map((item) => {
                // A long text is cut to two lines in the cell; its tooltip keeps the whole of it.
                const label =
                  item.category === 'Holiday'
                    ? `${item.office_leave ? 'Office Leave · ' : ''}${item.name}`
                    : `${item.category} · ${item.name} · ${calendarItemStatus(item, todayKey)}`;
                return (
                  <button
                    key={`${item.id}-${item.name}`}
                    type="button"
                    className={`hr-cal-month-item hr-cal-${itemTone(item)}`}
                    title={label}
                    disabled={item.category === 'Holiday'}
                    onClick={() => onOpen(item)}
                  >
                    <span className="hr-cal-month-item-text">{label}</span>
                  </button>
                );
              })}
              {dayItems.length > 2 && <span className="hr-muted hr-small">+{dayItems.length - 2} more</span>}
            </div>
          );
        })}
      </div>
    </section>
  );
}
