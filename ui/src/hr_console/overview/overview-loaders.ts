// GET /analytics/team-hours for this week. It never rejects: any failure leaves an empty list,
// so the chart shows its text for no data.
import { apiPath, hrRequest } from '../kit/hr-api';
import type { TeamHoursPoint } from '../kit/records';
import { readTeamHours } from './overview-grid';

export async function loadTeamHours(token: string): Promise<TeamHoursPoint[]> {
  try {
    const reply = await hrRequest(token, apiPath('analytics', 'team-hours'), { query: { period: 'week' } });
    return reply.ok ? readTeamHours(reply.body) : [];
  } catch (failure) {
    console.error('Failed to fetch team weekly hours:', failure);
    return [];
  }
}
