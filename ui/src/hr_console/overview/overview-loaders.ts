// The team's hours of the week. Placeholder until the overview tab arrives.
import { listOrEmpty, quietGet } from '../kit/hr-api';
import type { TeamHoursPoint } from '../kit/records';

export function loadTeamHours(token: string): Promise<TeamHoursPoint[]> {
  return quietGet(token, '/analytics/team-hours', listOrEmpty<TeamHoursPoint>, [], { period: 'week' });
}
