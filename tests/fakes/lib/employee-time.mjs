// Time helpers of the employee-side routes: the fake's clock (a test may set `state.now` to a
// function giving milliseconds, to agree with a page on a fake clock) and the organisation's
// calendar days in "Asia/Colombo".
export const zone = 'Asia/Colombo';

export function nowMs(state) {
  return typeof state.now === 'function' ? state.now() : Date.now();
}

const dayKey = new Intl.DateTimeFormat('en-CA', { timeZone: zone, year: 'numeric', month: '2-digit', day: '2-digit' });
const clock = new Intl.DateTimeFormat('en-US', { timeZone: zone, hour: '2-digit', minute: '2-digit', hour12: true });
const weekday = new Intl.DateTimeFormat('en-US', { timeZone: zone, weekday: 'short' });
const hourOf = new Intl.DateTimeFormat('en-GB', { timeZone: zone, hour: '2-digit', hourCycle: 'h23' });

export const dateKeyOf = (ms) => dayKey.format(new Date(ms));
export const clockTextOf = (ms) => clock.format(new Date(ms));
export const weekdayOf = (ms) => weekday.format(new Date(ms));
export const hourTextOf = (ms) => `${hourOf.format(new Date(ms))}:00`;

export const isDateKey = (value) => typeof value === 'string' && /^\d{4}-\d{2}-\d{2}$/.test(value) && !Number.isNaN(Date.parse(`${value}T00:00:00Z`));
export const isClockTime = (value) => typeof value === 'string' && /^([01]\d|2[0-3]):[0-5]\d$/.test(value);

// The signed-in user or the 401 reply.
export function requireUser(ctx) {
  return ctx.user ? null : ctx.unauthorized();
}

export const invalid = (detail) => ({ status: 422, body: { detail } });
