// The company calendar. Placeholder until the holiday calendar tab arrives.
import { listOrEmpty, quietGet } from '../kit/hr-api';
import type { Holiday } from '../kit/records';

export function loadHolidays(token: string): Promise<Holiday[]> {
  return quietGet(token, '/holidays', listOrEmpty<Holiday>, []);
}
