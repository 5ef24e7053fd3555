// How often the console polls, flushes and reloads while it is open, and the smallest activity
// segment it keeps.
export const employeeTrackingIntervals = {
  activeWindowPollMs: 5000,
  idlePollMs: 10000,
  idleThresholdSeconds: 300,
  activityFlushMs: 30000,
  minimumSegmentSeconds: 2,
  workedTodayRefreshMs: 60000,
  profileReloadMs: 60000,
  screenshotPageSize: 12,
} as const;
