// The body of the active tab, with the count its badge shows.
import { type ReactNode, useState } from 'react';
import { toDateKey } from '../../shared/time';
import { ActivityTab } from '../activity/ActivityTab';
import type { ActivityRow } from '../activity/activity-segments';
import { AnalyticsTab } from '../analytics/AnalyticsTab';
import type { ChartPeriod } from '../analytics/worked-hours';
import { AttendanceTab } from '../attendance/AttendanceTab';
import { useAttendanceDay } from '../attendance/use-attendance-day';
import { CompanyCalendarTab, monthKeyOf } from '../calendar/CompanyCalendarTab';
import { OfficeLeaves } from '../calendar/OfficeLeaves';
import type { OfficeLeaveFilter } from '../calendar/calendar-rules';
import { officeLeavesOf } from '../kit/calendar-items';
import { ManualHoursTab } from '../hours/ManualHoursTab';
import type { ManualHoursEntry } from '../hours/use-manual-hours';
import { MyLeaves } from '../leave/MyLeaves';
import type { LeaveData } from '../leave/use-leave-data';
import { ScreenshotsTab } from '../screenshots/ScreenshotsTab';
import type { FeedPage, ScreenshotFeedEntry } from '../screenshots/feed-rules';
import type { TabId } from './TabCard';

export interface TabBodyProps {
  tab: TabId;
  token: string;
  role: string;
  darkMode: boolean;
  screenshotsEnabled: boolean;
  feed: FeedPage;
  onFeedPage: (page: number) => void;
  onOpenShot: (entry: ScreenshotFeedEntry) => void;
  onImageFailed: (src: string) => void;
  activityRows: ActivityRow[];
  attendanceDate: string;
  onAttendanceDate: (date: string) => void;
  onRequestManualHours: (date: string) => void;
  leave: LeaveData;
  onRequestLeave: () => void;
  manualHours: ManualHoursEntry[];
  onLogHours: () => void;
}

export function useTabBody(props: TabBodyProps): { body: ReactNode; badge: ReactNode } {
  const [leaveView, setLeaveView] = useState<'my-leaves' | 'office-leaves'>('my-leaves');
  const [calendarMonth, setCalendarMonth] = useState(() => {
    const now = new Date();
    return new Date(now.getFullYear(), now.getMonth(), 1);
  });
  const [selectedDay, setSelectedDay] = useState<string | null>(null);
  // The chart's period outlives the Analytics tab: shown again, it keeps the one chosen.
  const [chartPeriod, setChartPeriod] = useState<ChartPeriod>('week');
  const [officeFilter, setOfficeFilter] = useState<OfficeLeaveFilter>('this');
  const [customMonth, setCustomMonth] = useState(() => toDateKey(new Date()).slice(0, 7));
  const attendance = useAttendanceDay(props.token, props.tab === 'attendance', props.attendanceDate);

  switch (props.tab) {
    case 'screenshots':
      return {
        badge: props.screenshotsEnabled ? props.feed.shown.length : 'OFF',
        body: (
          <ScreenshotsTab
            enabled={props.screenshotsEnabled}
            page={props.feed}
            onPage={props.onFeedPage}
            onOpen={props.onOpenShot}
            onImageFailed={props.onImageFailed}
          />
        ),
      };
    case 'activity':
      return { badge: props.activityRows.length, body: <ActivityTab rows={props.activityRows} /> };
    case 'attendance':
      return {
        badge: attendance.day?.sessions.length ?? 0,
        body:
          props.role === 'employee' ? (
            <AttendanceTab
              date={props.attendanceDate}
              onDate={props.onAttendanceDate}
              day={attendance.day}
              loading={attendance.loading}
              error={attendance.error}
              onRetry={attendance.retry}
              onRequestManualHours={props.onRequestManualHours}
            />
          ) : null,
      };
    case 'analytics':
      return {
        badge: 0,
        body:
          props.role === 'employee' ? (
            <AnalyticsTab token={props.token} darkMode={props.darkMode} period={chartPeriod} onPeriod={setChartPeriod} />
          ) : null,
      };
    case 'leaves':
      return {
        badge: props.leave.requests.length,
        body: (
          <>
            <div className="ec-subtabs" role="tablist" aria-label="Leave views">
              {(
                [
                  ['my-leaves', 'My Leaves'],
                  ['office-leaves', 'Office Leaves'],
                ] as const
              ).map(([id, label]) => (
                <button
                  key={id}
                  type="button"
                  role="tab"
                  aria-selected={leaveView === id}
                  className={`ec-ghost ${leaveView === id ? 'ec-chosen' : ''}`}
                  onClick={() => setLeaveView(id)}
                >
                  {label}
                </button>
              ))}
            </div>
            {leaveView === 'my-leaves' ? (
              <MyLeaves
                policy={props.leave.policy}
                balance={props.leave.balance}
                requests={props.leave.requests}
                loadError={props.leave.loadError}
                onRetry={props.leave.reload}
                onRequestLeave={props.onRequestLeave}
              />
            ) : (
              <OfficeLeaves
                officeLeaves={officeLeavesOf(props.leave.calendar)}
                filter={officeFilter}
                onFilter={setOfficeFilter}
                customMonth={customMonth}
                onCustomMonth={setCustomMonth}
              />
            )}
          </>
        ),
      };
    case 'company-calendar':
      return {
        badge: props.leave.calendar.filter((item) => item.date.startsWith(monthKeyOf(calendarMonth))).length,
        body: (
          <CompanyCalendarTab
            items={props.leave.calendar}
            month={calendarMonth}
            onMonth={setCalendarMonth}
            selected={selectedDay}
            onSelect={setSelectedDay}
          />
        ),
      };
    case 'manual-hours':
      return {
        badge: props.manualHours.length,
        body: <ManualHoursTab requests={props.manualHours} onLogHours={props.onLogHours} />,
      };
    default:
      return { badge: 0, body: null };
  }
}
