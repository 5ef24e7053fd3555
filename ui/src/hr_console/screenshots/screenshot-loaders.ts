// The screenshot library. Placeholder until the screenshots tab arrives.
import { quietGet, replyObject } from '../kit/hr-api';
import type { EmployeeScreenshots } from '../kit/records';

export function loadScreenshotLibrary(token: string): Promise<EmployeeScreenshots[]> {
  const groups = (body: unknown) => {
    const { employees } = replyObject(body);
    return Array.isArray(employees) ? (employees as EmployeeScreenshots[]) : [];
  };
  return quietGet(token, '/tracking/hr/screenshots', groups, []);
}
