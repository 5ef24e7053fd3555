// No screen scrolls sideways: every tab of both consoles, the biometric module's views and the
// sign-in screen, in dark and light mode, in Chromium at the program's size (1400 × 900) and at
// a smaller desktop (1280 × 700), against the fake backend. (hr-tabs-app.test.mjs makes the same
// check of the HR console in the real program, whose web view lays some fields out wider.)
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { startBackend } from '../fakes/backend.mjs';
import { createHost, launchBrowser, openUi } from './lib/browser.mjs';
import { openConsole } from './lib/employee-console.mjs';
import { openHrConsole } from './lib/hr-console.mjs';
import { sidewaysScrollers } from './lib/sideways.mjs';

const sizes = [
  { width: 1400, height: 900 },
  { width: 1280, height: 700 },
];

// The consoles run on a paused fake clock (no animation frames): a short wait of real time lets
// the charts' resize observers draw.
async function settle(page) {
  await page.waitForTimeout(100);
}

describe('no screen scrolls sideways', () => {
  let backend;
  let browser;
  before(async () => {
    backend = await startBackend({ port: 0 });
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await backend?.close();
  });

  for (const size of sizes) {
    const at = `${size.width} × ${size.height}`;

    it(`the HR console's tabs and the biometric module's views at ${at}`, async () => {
      backend.reset();
      const ui = await openHrConsole(browser, backend);
      const wide = [];
      try {
        await ui.page.setViewportSize(size);
        for (const theme of ['dark', 'light']) {
          if (theme === 'light') await ui.page.getByRole('button', { name: 'Switch to light mode' }).click();
          const tabs = await ui.page.getByRole('tablist', { name: 'HR console sections' }).getByRole('tab').allTextContents();
          assert.equal(tabs.length, 12);
          for (const tab of tabs) {
            await ui.openTab(tab.trim());
            await settle(ui.page);
            for (const box of await sidewaysScrollers(ui.page)) wide.push(`${theme} ${tab}: ${box}`);
            if (tab.trim() !== 'Biometric Attendance') continue;
            const views = ui.page.getByRole('tablist', { name: 'Biometric views' }).getByRole('tab');
            await views.first().waitFor();
            for (const view of await views.allTextContents()) {
              await ui.page.getByRole('tablist', { name: 'Biometric views' }).getByRole('tab', { name: view, exact: true }).click();
              await settle(ui.page);
              for (const box of await sidewaysScrollers(ui.page)) wide.push(`${theme} biometric ${view}: ${box}`);
            }
          }
        }
      } finally {
        await ui.close();
      }
      assert.deepEqual(wide, []);
    });

    it(`the employee console's tabs at ${at}`, async () => {
      backend.reset();
      const ui = await openConsole(browser, backend);
      const wide = [];
      try {
        await ui.page.setViewportSize(size);
        for (const theme of ['dark', 'light']) {
          if (theme === 'light') await ui.page.getByRole('button', { name: 'Switch to light mode' }).click();
          const tablist = ui.page.getByRole('tablist', { name: 'Console tabs' });
          const tabs = await tablist.getByRole('tab').allTextContents();
          assert.ok(tabs.length >= 5, `tabs: ${tabs}`);
          for (const tab of tabs) {
            await tablist.getByRole('tab', { name: tab.trim(), exact: true }).click();
            await settle(ui.page);
            for (const box of await sidewaysScrollers(ui.page)) wide.push(`${theme} ${tab}: ${box}`);
          }
        }
      } finally {
        await ui.close();
      }
      assert.deepEqual(wide, []);
    });

    it(`the sign-in screen at ${at}`, async () => {
      backend.reset();
      const ui = await openUi(browser, backend.url, { host: createHost() });
      const wide = [];
      try {
        await ui.page.setViewportSize(size);
        await ui.page.getByRole('heading', { name: 'System Authentication' }).waitFor();
        for (const theme of ['dark', 'light']) {
          if (theme === 'light') await ui.page.getByRole('button', { name: /light mode/i }).click();
          await settle(ui.page);
          for (const box of await sidewaysScrollers(ui.page)) wide.push(`${theme} sign-in: ${box}`);
        }
      } finally {
        await ui.close();
      }
      assert.deepEqual(wide, []);
    });
  }
});
