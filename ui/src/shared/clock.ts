// The two clocks of the page. Lengths (the session timer, activity segments, idle stretches) are
// measured on the monotonic clock, which a change of the system time does not move; the wall
// clock gives only the times shown and sent as times.
export function monotonicMs(): number {
  return performance.now();
}
