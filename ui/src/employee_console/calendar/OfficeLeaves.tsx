// The Office Leaves view of the Leave tab: office-leave days of the chosen month and the next
// one to come.
import { formatLocaleDate, toDateKey } from '../../shared/time';
import { longMonthNames, parseDateKey } from '../kit/console-format';
import type { CalendarItem } from '../kit/calendar-items';
import {
  type OfficeLeaveFilter,
  filterMonthKey,
  nextOfficeLeave,
  officeLeaveYears,
} from './calendar-rules';

export interface OfficeLeavesProps {
  officeLeaves: CalendarItem[];
  filter: OfficeLeaveFilter;
  onFilter: (filter: OfficeLeaveFilter) => void;
  customMonth: string; // YYYY-MM
  onCustomMonth: (month: string) => void;
}

const filters: Array<[OfficeLeaveFilter, string]> = [
  ['this', 'This Month'],
  ['next', 'Next Month'],
  ['custom', 'Select Month'],
];

export function OfficeLeaves(props: OfficeLeavesProps) {
  const now = new Date();
  const next = nextOfficeLeave(props.officeLeaves, toDateKey(now));
  const nextDate = next ? parseDateKey(next.date) : null;
  const monthKey = filterMonthKey(props.filter, props.customMonth, now);
  const shown = props.officeLeaves.filter((item) => item.date.startsWith(monthKey));
  const [customYear, customMonthNumber] = props.customMonth.split('-');
  return (
    <div className="ec-list">
      <div>
        <h3>Office Leaves</h3>
        <p className="ec-muted">Company holidays confirmed by HR as office leave days.</p>
      </div>
      {next && (
        <div className="ec-success" aria-label="Next Leave">
          Next Leave {nextDate ? formatLocaleDate(nextDate) : next.date}
        </div>
      )}
      <div style={{ display: 'flex', gap: 6, flexWrap: 'wrap' }}>
        {filters.map(([value, label]) => (
          <button
            key={value}
            type="button"
            className={`ec-ghost ${props.filter === value ? 'ec-chosen' : ''}`}
            aria-pressed={props.filter === value}
            onClick={() => props.onFilter(value)}
          >
            {label}
          </button>
        ))}
        {props.filter === 'custom' && (
          <>
            <select
              aria-label="Office leave month"
              value={Number(customMonthNumber) - 1}
              onChange={(e) => props.onCustomMonth(`${customYear}-${String(Number(e.target.value) + 1).padStart(2, '0')}`)}
            >
              {longMonthNames.map((name, i) => (
                <option key={name} value={i}>
                  {name}
                </option>
              ))}
            </select>
            <select
              aria-label="Office leave year"
              value={Number(customYear)}
              onChange={(e) => props.onCustomMonth(`${e.target.value}-${customMonthNumber}`)}
            >
              {officeLeaveYears(props.officeLeaves, now).map((year) => (
                <option key={year} value={year}>
                  {year}
                </option>
              ))}
            </select>
          </>
        )}
      </div>
      {shown.length === 0 ? (
        <div className="ec-empty">
          <strong>No office leaves for this month</strong>
          Try another month filter.
        </div>
      ) : (
        shown.map((item, i) => {
          const date = parseDateKey(item.date);
          return (
            <article key={i} className="ec-item" style={{ justifyContent: 'flex-start' }}>
              <div className="ec-date-tile">
                <div className="ec-small">{date ? date.toLocaleDateString('en-US', { month: 'short' }) : '--'}</div>
                <div>{date ? String(date.getDate()).padStart(2, '0') : '--'}</div>
              </div>
              <div>
                <strong>{item.name}</strong> <span className="ec-tag ec-tag-green">Office Leave</span>
                <div className="ec-small ec-muted">
                  {date ? date.toLocaleDateString('en-US', { weekday: 'short' }) : ''}, {item.date} · {item.type}
                </div>
                {item.description && <div className="ec-small">{item.description}</div>}
              </div>
            </article>
          );
        })
      )}
    </div>
  );
}
