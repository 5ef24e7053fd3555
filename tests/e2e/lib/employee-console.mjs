// Opens the employee console in the browser harness: a remembered employee session restored
// from the stand-in host, the fake backend's clock tied to the page's fake clock, and host
// commands for the tracking probes and flags that a test can steer.
import { acceptedTerms, advanceUntil, createHost, openUi, waitUntil } from './browser.mjs';

export const consoleStart = new Date('2026-07-13T04:00:00Z'); // 09:30 in Colombo, a Monday

// The host's side of tracking: the foreground window and idle time the test sets, and the
// calls of the four tracking commands recorded in `host.calls`.
export function trackingHost(overrides = {}) {
  const probe = { window: ['Code', 'main.cpp - veraro'], idle: 0 };
  const host = createHost({
    get_active_window_info: () => probe.window,
    get_idle_time: () => probe.idle,
    start_tracking: () => null,
    stop_tracking: () => null,
    start_screenshot_loop: () => null,
    stop_screenshot_loop: () => null,
    ...overrides,
  });
  host.probe = probe;
  return host;
}

export async function openConsole(browser, backend, { email = 'employee@veraro.test', host = trackingHost(), clock = consoleStart, storage = {}, waitReady = true } = {}) {
  let pageNow = clock.getTime();
  backend.state.now = () => pageNow;
  host.authSession = { token: backend.state.issueToken(email), role: 'employee' };
  const ui = await openUi(browser, backend.url, {
    host,
    clock,
    storage: { ...acceptedTerms, veraroZuzovaRememberLogin: 'true', userRole: 'employee', userEmail: email, ...storage },
  });
  const { page } = ui;
  const syncClock = async () => {
    pageNow = await page.evaluate(() => Date.now());
  };
  // Moves page time on in steps, keeping the fake backend's clock with it.
  ui.advance = async (ms, stepMs = 1000) => {
    for (let left = ms; left > 0; left -= stepMs) {
      await page.clock.runFor(Math.min(stepMs, left));
      await syncClock();
      await new Promise((resolve) => setTimeout(resolve, 5));
    }
  };
  ui.advanceUntil = (predicate, what, options) =>
    advanceUntil(page, async () => {
      await syncClock();
      return predicate();
    }, what, options);
  ui.requests = (method, path) => backend.requests().filter((r) => r.method === method && r.path === path);
  ui.waitForRequests = (method, path, count = 1) =>
    waitUntil(() => ui.requests(method, path).length >= count, `${count} × ${method} ${path}`);
  ui.trackButton = () => page.getByRole('button', { name: /^(Start Tracking|Stop Tracking|Starting\.\.\.|Stopping\.\.\.)$/ });
  await ui.advanceUntil(() => page.getByRole('heading', { name: /^Welcome back, / }).isVisible(), 'the employee console');
  // The stale-session check ends with Start enabled.
  if (waitReady) await ui.advanceUntil(() => page.getByRole('button', { name: 'Start Tracking' }).isEnabled(), 'Start Tracking enabled');
  return ui;
}

// Starts tracked time and waits for the backend session and the host flags.
export async function startTracking(ui) {
  const before = ui.host.callsOf('start_tracking').length;
  await ui.page.getByRole('button', { name: 'Start Tracking' }).click();
  await ui.advanceUntil(() => ui.page.getByRole('button', { name: 'Stop Tracking' }).isVisible(), 'tracking');
  await waitUntil(() => ui.host.callsOf('start_tracking').length > before, 'start_tracking');
}
