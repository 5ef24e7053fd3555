// Nothing tracked is lost while the backend's tracking service is away: five minutes of page
// time without any reply, then every activity segment and idle period arrives, none twice.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, waitUntil } from './lib/browser.mjs';
import { openConsole, startTracking } from './lib/employee-console.mjs';
import { startBackend } from '../fakes/backend.mjs';

describe('employee console: delivery through an outage', () => {
  let browser;
  let backend;
  before(async () => {
    browser = await launchBrowser();
    backend = await startBackend({ port: 0 });
  });
  after(async () => {
    await browser?.close();
    await backend?.close();
  });

  it('delivers every segment and idle period once the backend is back, none twice', async (t) => {
    const ui = await openConsole(browser, backend);
    try {
      await startTracking(ui);
      let window = 0;
      // A new foreground window every 10 s, each with a title of its own.
      const work = async (seconds) => {
        for (let s = 0; s < seconds; s += 10) {
          window += 1;
          ui.host.probe.window = ['Editor', `W${window}`];
          await ui.advance(10_000);
        }
      };
      // Idle from second `from` to second `to` of a stretch (the idle time passes 300 s at 10 s).
      const idle = async (from, to) => {
        for (let s = from + 10; s <= to; s += 10) {
          ui.host.probe.idle = 290 + s;
          await ui.advance(10_000);
        }
      };
      const active = () => {
        ui.host.probe.idle = 0;
      };

      await work(60);
      await idle(0, 60); // a stretch before the outage
      active();
      await work(30);

      // Five minutes without any reply from the tracking service.
      backend.fail({ path: '/tracking/*', drop: true });
      await work(140);
      await idle(0, 60); // a stretch that begins and ends while it is away
      active();
      await work(60);
      await idle(0, 40); // a stretch that begins while it is away...
      const beforeReturn = backend.state.tracking.activities.length;
      const returnedAt = backend.state.now();
      await fetch(`${backend.url}/__control/fail`, { method: 'DELETE' });
      await idle(40, 70); // ...and lasts past its return
      active();
      await work(60);
      await ui.page.getByRole('button', { name: 'Stop Tracking' }).click();
      await ui.advanceUntil(() => ui.page.getByRole('button', { name: 'Start Tracking' }).isVisible(), 'stopped');
      await waitUntil(() => ui.host.callsOf('stop_screenshot_loop').length >= 1, 'the stop');

      const titles = backend.state.tracking.activities.map((a) => a.window_title);
      const produced = Array.from({ length: window }, (_, i) => `W${i + 1}`);
      const delivered = produced.filter((title) => titles.includes(title));
      const twice = titles.length - new Set(titles).size;
      const periods = backend.state.tracking.idlePeriods;
      t.diagnostic(
        `segments: ${produced.length} produced, ${delivered.length} delivered, ${twice} twice ` +
          `(${beforeReturn} before the backend returned); idle periods recorded: ${periods.length}, closed: ${periods.filter((p) => p.ended_at).length}`,
      );
      assert.deepEqual(delivered, produced);
      assert.equal(twice, 0);
      // The idle stretches before the outage and across its end are recorded and closed; the one
      // that began and ended while the backend was away has no period (the backend stamps both
      // ends on arrival, so it cannot be told afterwards).
      assert.equal(periods.length, 2);
      assert.equal(periods.every((p) => p.ended_at !== null), true);
      // The period sent again after the return starts at the stretch's last input, not on arrival.
      // The page reads the idle time every 10 s and this fake's figure moves in steps of 10 s, so
      // the page may place the last input up to one step later than the stretch's own.
      const lastInput = returnedAt - 330_000;
      const started = Date.parse(periods[1].started_at);
      assert.ok(started <= lastInput + 10_000, `the period starts ${(started - lastInput) / 1000} s after the last input`);
      assert.equal(backend.state.tracking.sessions[0].is_active, false);
    } finally {
      await ui.close();
    }
  });
});
