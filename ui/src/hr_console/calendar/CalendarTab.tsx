// The Holiday Calendar tab: the heading with "+ Add Calendar Item", the tab notice, the month view,
// the list of items and the item dialog.
import { NoticeBanner } from '../kit/Feedback';
import type { HrConsoleContext } from '../kit/console-context';
import { CalendarDialog } from './CalendarDialog';
import { CalendarList } from './CalendarList';
import { MonthView } from './MonthView';
import type { CalendarTabState } from './use-calendar-tab';
import './calendar.css';

export function CalendarTab({ ctx, tab }: { ctx: HrConsoleContext; tab: CalendarTabState }) {
  return (
    <section className="hr-tab hr-cal-tab" aria-label="Holiday Calendar">
      <div className="hr-cal-head">
        <div>
          <h2>Company Calendar</h2>
          <p className="hr-muted">Manage holidays, office leaves, announcements, and upcoming company events.</p>
        </div>
        <button type="button" className="hr-primary" onClick={tab.openNew}>
          + Add Calendar Item
        </button>
      </div>
      <NoticeBanner status={tab.notice} />
      <MonthView month={tab.month} items={tab.items} onMonth={tab.setMonth} onOpen={tab.openEdit} />
      <CalendarList
        items={tab.items}
        filters={tab.filters}
        onFilter={tab.setFilter}
        savingKey={tab.savingKey}
        onToggle={(item) => void tab.toggleOfficeLeave(item)}
        onEdit={tab.openEdit}
        onDelete={(id) => void tab.deleteCalendarItem(id)}
      />
      <CalendarDialog tab={tab} isDarkMode={ctx.isDarkMode} />
    </section>
  );
}
