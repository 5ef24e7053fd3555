// The administrator panel: on-screen edits only, lost when the panel is left.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openUi, signIn } from './lib/browser.mjs';
import { startBackend } from '../fakes/backend.mjs';

describe('administrator panel', () => {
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

  it('edits stay on screen, sign-out forgets them, and nothing is sent', async () => {
    const ui = await openUi(browser, backend.url, { clock: new Date('2026-07-12T08:59:58Z') });
    const { page } = ui;
    try {
      await signIn(page, { email: 'admin@veraro.test', side: 'hr' });
      await page.getByText('Admin Control Panel').waitFor();
      const before = backend.requests().length;
      const hostCalls = ui.host.calls.length;

      const clock = page.getByLabel('Current time');
      const shown = await clock.textContent();
      await page.clock.runFor(1000);
      assert.notEqual(await clock.textContent(), shown, 'the clock moves every second');
      assert.match((await clock.textContent()).replace(/\s/g, ' '), /^2:3\d:\d\d PM$/);

      const hrRole = page.getByLabel('Role of HR Manager');
      await hrRole.selectOption('admin');
      await page.getByRole('button', { name: 'Edit Configuration' }).click();
      await page.getByLabel('Screenshot Interval (seconds)').fill('45');
      await page.getByLabel('Idle Threshold (seconds)').fill('');
      await page.getByRole('button', { name: 'Cancel' }).click();
      await page.getByText('45 seconds').waitFor();
      await page.getByText('0 seconds').waitFor();
      assert.ok(
        backend.requests().slice(before).every((r) => r.path === '/auth/heartbeat'),
        'the panel itself sends nothing',
      );
      assert.ok(
        ui.host.calls.slice(hostCalls).every((c) => c.name === 'plugin:http|fetch'),
        'the panel calls no host command',
      );

      await page.getByRole('button', { name: 'Disconnect' }).click();
      await signIn(page, { email: 'admin@veraro.test', side: 'hr' });
      await page.getByText('Admin Control Panel').waitFor();
      assert.equal(await page.getByLabel('Role of HR Manager').inputValue(), 'hr');
      await page.getByText('30 seconds').waitFor();
      assert.equal(await page.getByText('Total Users').locator('..').getByText('4').isVisible(), true);
    } finally {
      await ui.close();
    }
  });
});
