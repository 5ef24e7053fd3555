// The screenshot library as the backend groups it (one group per employee) and the filters of
// the library and employee views.
import { shortDisplayName } from '../../shared/hr-text';
import { requiredTimeZone, toDateKey } from '../../shared/time';
import type { EmployeeScreenshots, HrScreenshot } from '../kit/records';

export type { EmployeeScreenshots, HrScreenshot, ScreenshotOwner } from '../kit/records';

const isRecord = (value: unknown): value is Record<string, unknown> =>
  value !== null && typeof value === 'object' && !Array.isArray(value);

const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));

// The groups of a library reply: its `employees` list, anything else being an empty library.
// Groups without an employee record are left out; a group's non-list `screenshots` holds none.
export function readScreenshotLibrary(reply: unknown): EmployeeScreenshots[] {
  const groups = isRecord(reply) && Array.isArray(reply.employees) ? reply.employees : [];
  return groups.filter(isRecord).flatMap((group) => {
    if (!isRecord(group.employee)) return [];
    const employee = group.employee;
    return [
      {
        employee: { id: Number(employee.id), name: text(employee.name), email: text(employee.email), role: text(employee.role) },
        screenshots: (Array.isArray(group.screenshots) ? group.screenshots : []).filter(isRecord) as unknown as HrScreenshot[],
      },
    ];
  });
}

export const libraryTotal = (library: EmployeeScreenshots[]) =>
  library.reduce((sum, group) => sum + group.screenshots.length, 0);

// The calendar day of a capture moment in the organisation's zone, or none when it has none or
// it does not read as a moment.
function captureDay(shot: HrScreenshot): string | null {
  if (!shot.captured_at) return null;
  const moment = new Date(shot.captured_at);
  return Number.isNaN(moment.getTime()) ? null : toDateKey(moment);
}

export const passesDate = (shot: HrScreenshot, dateKey: string) => !dateKey || captureDay(shot) === dateKey;

const contains = (query: string, values: unknown[]) => values.some((value) => text(value).toLowerCase().includes(query));

const capturedText = (shot: HrScreenshot) => text(shot.captured_at);

// The library view: each group's screenshots of the date, newest first; empty groups dropped;
// with a search text, the groups whose employee or remaining screenshots contain it.
export function libraryView(library: EmployeeScreenshots[], search: string, dateKey: string): EmployeeScreenshots[] {
  const query = search.trim().toLowerCase();
  return library
    .map((group) => ({
      employee: group.employee,
      screenshots: group.screenshots
        .filter((shot) => passesDate(shot, dateKey))
        .sort((a, b) => (capturedText(a) < capturedText(b) ? 1 : capturedText(a) > capturedText(b) ? -1 : 0)),
    }))
    .filter((group) => group.screenshots.length > 0)
    .filter((group) => {
      if (!query) return true;
      const { employee } = group;
      return (
        contains(query, [employee.name, shortDisplayName(employee.name), employee.email, employee.role, employee.id]) ||
        group.screenshots.some((shot) => contains(query, [shot.active_app, shot.window_title, shot.captured_at]))
      );
    });
}

// The employee view: the employee's screenshots in reply order that pass the date and contain
// the search text.
export function employeeView(shots: HrScreenshot[], search: string, dateKey: string): HrScreenshot[] {
  const query = search.trim().toLowerCase();
  return shots.filter(
    (shot) =>
      passesDate(shot, dateKey) &&
      (!query || contains(query, [shot.active_app, shot.window_title, shot.captured_at, shot.session_id, shot.id])),
  );
}

// "Select Visible" adds every visible id; when all are already selected it clears them instead.
export function toggleVisible(selection: ReadonlySet<number>, visibleIds: number[]): Set<number> {
  const next = new Set(selection);
  const allSelected = visibleIds.length > 0 && visibleIds.every((id) => selection.has(id));
  for (const id of visibleIds) {
    if (allSelected) next.delete(id);
    else next.add(id);
  }
  return next;
}

export const allVisibleSelected = (selection: ReadonlySet<number>, visibleIds: number[]) =>
  visibleIds.length > 0 && visibleIds.every((id) => selection.has(id));

export function screenshotLabel(shot: HrScreenshot): string {
  return shot.active_app || shot.window_title || `Session #${text(shot.session_id)}`;
}

export function captureTimeText(shot: HrScreenshot): string {
  if (!shot.captured_at) return 'Unknown time';
  const moment = new Date(shot.captured_at);
  return Number.isNaN(moment.getTime()) ? 'Unknown time' : moment.toLocaleString(undefined, { timeZone: requiredTimeZone });
}
