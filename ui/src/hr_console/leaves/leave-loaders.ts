// Leave requests of every employee. Placeholder until the leave management tab arrives: the
// request the console makes, every reply read as a list and every failure as an empty one.
import { listOrEmpty, quietGet } from '../kit/hr-api';
import type { LeaveRequest } from '../kit/records';

export function loadLeaveRequests(token: string): Promise<LeaveRequest[]> {
  return quietGet(token, '/leave/requests', listOrEmpty<LeaveRequest>, []);
}
