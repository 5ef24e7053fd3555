// The shell's screens in their order: loading, terms, time zone, sign-in; and the 500 ms rule
// of the time-zone gate.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { acceptedTerms, createHost, launchBrowser, openUi, pastSplash } from './lib/browser.mjs';
import { startBackend } from '../fakes/backend.mjs';

const start = new Date('2026-07-12T04:00:00Z');
const loading = 'Loading secure workspace...';
const termsTitle = 'Terms of Use and Monitoring Notice';
const zoneTitle = 'Timezone Update Required';

describe('gates', () => {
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

  const visible = (ui, text) => ui.page.getByText(text, { exact: true }).isVisible();

  it('loading comes first, then the terms, then the time zone, then the sign-in screen', async () => {
    let releaseLoad;
    const host = createHost({
      load_auth_session: () => new Promise((resolve) => (releaseLoad = () => resolve(null))),
    });
    const ui = await openUi(browser, backend.url, {
      host,
      storage: { veraroZuzovaRememberLogin: 'true' },
      timezoneId: 'Europe/London',
      clock: start,
    });
    try {
      await ui.page.getByText(loading).waitFor();
      await ui.page.clock.runFor(1000);
      assert.equal(await visible(ui, zoneTitle), false, 'the loading screen outranks the zone gate');
      releaseLoad();
      await ui.page.getByRole('heading', { name: termsTitle }).waitFor();
      await ui.page.getByRole('button', { name: 'I Accept' }).click();
      await ui.page.getByRole('heading', { name: zoneTitle }).waitFor();
      assert.equal(await ui.page.getByText('Europe/London').isVisible(), true);
      const record = JSON.parse(await ui.page.evaluate(() => localStorage.getItem('veraro_zuzova_terms_acceptance')));
      assert.equal(record.version, '2026-07-12');
      assert.equal(record.accepted_at, start.toISOString().replace('04:00:00', '04:00:01'));

      await ui.setTimeZone('Asia/Colombo');
      await ui.page.getByRole('button', { name: 'Refresh Timezone' }).click();
      await pastSplash(ui.page);
    } finally {
      await ui.close();
    }
  });

  it('an acceptance of another terms version does not count', async () => {
    const storage = { veraro_zuzova_terms_acceptance: JSON.stringify({ version: '2025-01-01', accepted_at: 'x' }) };
    const ui = await openUi(browser, backend.url, { storage, clock: start });
    try {
      await ui.page.getByRole('heading', { name: termsTitle }).waitFor();
    } finally {
      await ui.close();
    }
  });

  it('a wrong zone shows the gate only once it has lasted 500 ms', async () => {
    const ui = await openUi(browser, backend.url, { storage: acceptedTerms, clock: start });
    const focus = () => ui.page.evaluate(() => window.dispatchEvent(new Event('focus')));
    const gateShown = () => ui.page.getByRole('heading', { name: zoneTitle }).isVisible();
    try {
      await pastSplash(ui.page);

      // Wrong, then right again within 500 ms: no gate.
      await ui.setTimeZone('Asia/Kolkata');
      await focus();
      await ui.page.clock.runFor(400);
      await ui.setTimeZone('Asia/Colombo');
      await focus();
      await ui.page.clock.runFor(1000);
      assert.equal(await gateShown(), false);

      // One wrong zone and then another before the timer fires: the 500 ms start again.
      await ui.setTimeZone('Asia/Kolkata');
      await focus();
      await ui.page.clock.runFor(400);
      await ui.setTimeZone('Asia/Dubai');
      await focus();
      await ui.page.clock.runFor(400);
      assert.equal(await gateShown(), false, '800 ms wrong, but only 400 ms of the last zone');
      await ui.page.clock.runFor(100);
      await ui.page.getByRole('heading', { name: zoneTitle }).waitFor();
      assert.equal(await ui.page.getByText('Asia/Dubai').isVisible(), true);

      // Reading the same wrong zone again, or another wrong one, keeps the gate.
      await ui.page.clock.runFor(5000);
      await ui.setTimeZone('Europe/Paris');
      await focus();
      await ui.page.clock.runFor(600);
      assert.equal(await gateShown(), true);
      assert.equal(await ui.page.getByText('Europe/Paris').isVisible(), true);

      // Back in Colombo: the gate goes at the next five-second reading, without a focus event.
      await ui.setTimeZone('Asia/Colombo');
      await ui.page.clock.runFor(5000);
      assert.equal(await gateShown(), false);
      await pastSplash(ui.page);
    } finally {
      await ui.close();
    }
  });
});
