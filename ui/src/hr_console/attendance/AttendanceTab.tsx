// The Attendance tab. Placeholder until the tab arrives: an empty frame.
import type { HrConsoleContext } from '../kit/console-context';
import type { AttendanceTabState } from './use-attendance-tab';

export function AttendanceTab(_props: { ctx: HrConsoleContext; tab: AttendanceTabState }) {
  return <section className="hr-card hr-tab hr-tab-placeholder" aria-label="Attendance" />;
}
