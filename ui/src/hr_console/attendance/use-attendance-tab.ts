// The Attendance tab's state, kept by the console across its loads. Placeholder until the tab
// arrives.
import type { HrConsoleContext } from '../kit/console-context';

export type AttendanceTabState = {
  // Runs after the tab's own loads: the selected employee's day, when one is selected.
  loadDay: () => Promise<void>;
};

export function useAttendanceTab(_ctx: HrConsoleContext): AttendanceTabState {
  return { loadDay: async () => {} };
}
