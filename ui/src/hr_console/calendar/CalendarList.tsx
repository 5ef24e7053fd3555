// The list of calendar items with its search and filters, and each holiday's office-leave switch.
import { toDateKey } from '../../shared/time';
import { calendarItemKey, calendarItemStatus, filterCalendarItems, isClientId, type CalendarFilters, type CalendarItem } from './calendar-items';
import { categoryTone, monthFilterLabel, statusTone, typeTone } from './calendar-look';

export interface CalendarListProps {
  items: CalendarItem[];
  filters: CalendarFilters;
  onFilter: (name: keyof CalendarFilters, value: string) => void;
  savingKey: string | null;
  onToggle: (item: CalendarItem) => void;
  onEdit: (item: CalendarItem) => void;
  onDelete: (id: unknown) => void;
}

const unique = (values: string[]) => [...new Set(values)];

export function CalendarList({ items, filters, onFilter, savingKey, onToggle, onEdit, onDelete }: CalendarListProps) {
  const todayKey = toDateKey(new Date());
  const shown = filterCalendarItems(items, filters, todayKey);
  const months = unique(items.map((item) => item.date.slice(0, 7)));
  const categories = unique(items.map((item) => item.category));
  return (
    <section className="hr-card hr-cal-list" aria-label="Calendar Items">
      <div className="hr-cal-list-head">
        <div>
          <h3>Calendar Items</h3>
          <p className="hr-muted hr-small">Use the Office Leave switch for holiday rows. Announcements and events are shown to employees in the company calendar.</p>
        </div>
        <span className="hr-chip hr-chip-violet">Editable Column</span>
      </div>
      <div className="hr-cal-filters">
        <input type="search" aria-label="Search calendar items" placeholder="Search calendar items" value={filters.search} onChange={(event) => onFilter('search', event.target.value)} />
        <select aria-label="Month filter" value={filters.month} onChange={(event) => onFilter('month', event.target.value)}>
          <option value="All">All Months</option>
          {months.map((month) => (
            <option key={month} value={month}>
              {monthFilterLabel(month)}
            </option>
          ))}
        </select>
        <select aria-label="Category filter" value={filters.category} onChange={(event) => onFilter('category', event.target.value)}>
          <option value="All">All Categories</option>
          {categories.map((category) => (
            <option key={category} value={category}>
              {category}
            </option>
          ))}
        </select>
        {filters.category !== 'Holiday' && (
          <select aria-label="Status filter" value={filters.status} onChange={(event) => onFilter('status', event.target.value)}>
            {['All', 'Scheduled', 'Completed', 'Postponed', 'Cancelled'].map((status) => (
              <option key={status} value={status}>
                {status === 'All' ? 'All Statuses' : status}
              </option>
            ))}
          </select>
        )}
      </div>
      <table className="hr-table">
        <thead>
          <tr>
            <th>Date</th>
            <th>Name</th>
            <th>Description</th>
            <th>Category</th>
            <th>Status</th>
            <th>Type</th>
            <th>
              Office Leave <span className="hr-muted hr-small">Click to edit</span>
            </th>
            <th>Source</th>
            <th>Actions</th>
          </tr>
        </thead>
        <tbody>
          {shown.map((item) => {
            const holiday = item.category === 'Holiday';
            const status = calendarItemStatus(item, todayKey);
            const mark = item.persistedId !== undefined ? String(item.persistedId) : calendarItemKey(item);
            const saving = savingKey === mark;
            const official = item.source === 'Official';
            return (
              <tr key={`${item.id}|${calendarItemKey(item)}`}>
                <td className="hr-mono hr-cal-date">{item.date}</td>
                <td className="hr-strong hr-cal-text">{item.name}</td>
                <td className="hr-cal-text" title={item.description}>{item.description || '-'}</td>
                <td>
                  <span className={`hr-chip hr-cal-chip-${holiday ? 'slate' : categoryTone(item.category)}`}>{item.category}</span>
                </td>
                <td>{holiday ? '-' : <span className={`hr-chip hr-chip-${statusTone(status)}`}>{status}</span>}</td>
                <td>
                  <span className={`hr-chip hr-cal-chip-${typeTone(item.type)}`}>{String(item.type ?? '')}</span>
                </td>
                <td>
                  {holiday ? (
                    <button
                      type="button"
                      className={`hr-cal-switch ${item.office_leave ? 'hr-cal-switch-on' : ''}`}
                      title="Click to change office leave status"
                      disabled={saving}
                      onClick={() => onToggle(item)}
                    >
                      <span>{saving ? 'Saving...' : item.office_leave ? 'Office Leave' : 'Working Day'}</span>
                      <span className="hr-small hr-muted">{saving ? 'Please wait' : 'Click to change'}</span>
                    </button>
                  ) : (
                    <span className="hr-muted">Not applicable</span>
                  )}
                </td>
                <td>{item.source || 'Company'}</td>
                <td>
                  {official ? (
                    <span className="hr-muted">Read-only</span>
                  ) : isClientId(item.id) ? null : (
                    <div className="hr-cal-actions">
                      {!holiday && (
                        <button type="button" className="hr-secondary" onClick={() => onEdit(item)}>
                          Edit
                        </button>
                      )}
                      <button type="button" className="hr-danger" onClick={() => onDelete(item.id)}>
                        Delete
                      </button>
                    </div>
                  )}
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </section>
  );
}
