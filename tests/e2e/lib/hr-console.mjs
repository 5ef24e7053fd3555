// Opens the HR console in the browser harness: a remembered HR session restored from the
// stand-in host, the page's clock paused at `clock` and the fake backend's clock with it.
import { acceptedTerms, createHost, openUi, waitUntil } from './browser.mjs';

// 18:29 UTC is 23:59 in Colombo: the next minute is another day there, but not in UTC.
export const hrClock = new Date('2026-12-16T18:29:00Z');

export async function openHrConsole(browser, backend, { email = 'hr@veraro.test', host = createHost(), clock = hrClock, storage = {} } = {}) {
  backend.state.now = () => clock.getTime();
  host.authSession = { token: backend.state.issueToken(email), role: 'hr' };
  const ui = await openUi(browser, backend.url, {
    host,
    clock,
    storage: { ...acceptedTerms, veraroZuzovaRememberLogin: 'true', userRole: 'hr', userEmail: email, ...storage },
  });
  const { page } = ui;
  ui.requests = (method, path) => backend.requests().filter((r) => (!method || r.method === method) && (!path || r.path === path));
  ui.waitForRequests = (method, path, count = 1) => waitUntil(() => ui.requests(method, path).length >= count, `${count} × ${method} ${path}`);
  ui.spinner = () => page.getByRole('status', { name: 'Loading' });
  ui.tab = (name) => page.getByRole('tab', { name, exact: true });
  // Chooses a tab and waits until its loads have ended and the console is back.
  ui.openTab = async (name) => {
    await ui.tab(name).click();
    await ui.tab(name).and(page.locator('[aria-selected="true"]')).waitFor();
  };
  await ui.tab('Overview').waitFor();
  return ui;
}
