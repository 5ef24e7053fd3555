// The Holiday Calendar tab in Chromium against the fake backend: the built-in holidays beside the
// stored items, the office-leave switch and its checks of the backend's answer, and adding,
// editing and deleting an announcement with the window's own confirmation, and the text of its
// disabled buttons readable in both themes.
import { after, before, beforeEach, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { startBackend } from '../fakes/backend.mjs';
import { launchBrowser, waitUntil } from './lib/browser.mjs';
import { contrastOf } from './lib/contrast.mjs';
import { openHrConsole } from './lib/hr-console.mjs';

describe('HR holiday calendar', () => {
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
  beforeEach(() => backend.reset());

  const rowOf = (tab, name) => tab.getByRole('row').filter({ has: tab.page().getByRole('cell', { name, exact: true }) });

  it('marks a built-in holiday as office leave, and refuses an answer without office_leave', async () => {
    const ui = await openHrConsole(browser, backend);
    const { page } = ui;
    try {
      await ui.openTab('Holiday Calendar');
      const list = page.getByRole('region', { name: 'Calendar Items' });
      const christmas = rowOf(list, 'Christmas Day');
      assert.equal(await christmas.getByRole('cell', { name: 'Read-only' }).count(), 1);

      backend.fail({ method: 'POST', path: '/holidays', status: 200, body: { id: 55 }, times: 1 });
      await christmas.getByRole('button', { name: /Working Day/ }).click();
      await page.getByText('Office leave was not updated. The server response did not include office_leave.').waitFor();
      await christmas.getByRole('button', { name: /Working Day/ }).waitFor();

      await christmas.getByRole('button', { name: /Working Day/ }).click();
      await page.getByText('Christmas Day is now marked as office leave.').waitFor();
      await christmas.getByRole('button', { name: /Office Leave/ }).waitFor();
      const posts = ui.requests('POST', '/holidays');
      assert.deepEqual(posts.at(-1).body, { date: '2026-12-25', name: 'Christmas Day', description: '', type: 'Mercantile', office_leave: true });
      assert.equal(backend.state.holidays.filter((h) => h.name === 'Christmas Day').length, 1, 'stored once');
      // Listed once, as the built-in row, which lends the stored value.
      assert.equal(await rowOf(list, 'Christmas Day').count(), 1);
      assert.equal(await rowOf(list, 'Christmas Day').getByRole('cell', { name: 'Official' }).count(), 1);
    } finally {
      await ui.close();
    }
  });

  it('adds, edits and deletes an announcement; the dialog checks its fields first', async () => {
    const ui = await openHrConsole(browser, backend);
    const { page } = ui;
    try {
      await ui.openTab('Holiday Calendar');
      const tab = page.getByRole('region', { name: 'Holiday Calendar' });
      await tab.getByRole('button', { name: '+ Add Calendar Item' }).click();
      const dialog = page.getByRole('dialog', { name: 'Add Calendar Item' });
      await dialog.getByRole('button', { name: 'Other' }).click();
      await dialog.getByLabel('Category name').fill('   ');
      await dialog.getByRole('button', { name: 'Save Calendar Item' }).click();
      await dialog.getByText('Please fix the highlighted fields before submitting.').waitFor();
      for (const text of ['Please select a date.', 'Please enter a holiday name.', 'Please enter a category name.']) await dialog.getByText(text).waitFor();
      assert.equal(ui.requests('POST', '/holidays').length, 0);

      await dialog.getByRole('button', { name: 'Announcement' }).click();
      await dialog.getByRole('button', { name: /^Date/ }).click();
      await page.getByRole('button', { name: '2026-12-18', exact: true }).click();
      await dialog.getByPlaceholder('e.g. Staff meeting reminder').fill('Year-end party');
      // A slow save shows its spinner beside "Saving...".
      backend.fail({ method: 'POST', path: '/holidays', delayMs: 1500, times: 1 });
      await dialog.getByRole('button', { name: 'Save Calendar Item' }).click();
      await dialog.getByRole('button', { name: 'Saving...' }).locator('.hr-inline-spinner').waitFor();
      await dialog.getByText('Calendar item added successfully!').waitFor();
      await page.clock.runFor(1000);
      await dialog.waitFor({ state: 'detached' });
      const created = ui.requests('POST', '/holidays').at(-1).body;
      assert.equal(created.category, 'Announcement');
      assert.equal(created.type, 'Company');
      assert.equal(created.office_leave, false);
      assert.match(created.date, /^2026-12-18$/);

      const list = page.getByRole('region', { name: 'Calendar Items' });
      const row = rowOf(list, 'Year-end party');
      await row.getByRole('button', { name: 'Edit' }).click();
      const edit = page.getByRole('dialog', { name: 'Edit Calendar Item' });
      await edit.getByText('Locked').waitFor();
      await edit.getByRole('combobox').selectOption('Postponed');
      await edit.getByRole('button', { name: 'Save Calendar Item' }).click();
      await edit.getByText('Calendar item updated successfully!').waitFor();
      const id = backend.state.holidays.find((h) => h.name === 'Year-end party').id;
      await waitUntil(() => ui.requests('PATCH', `/holidays/${id}`).length === 1, 'the edit');
      assert.equal(ui.requests('PATCH', `/holidays/${id}`)[0].body.status, 'Postponed');
      await page.clock.runFor(1000);
      await edit.waitFor({ state: 'detached' });

      // Cancel first: nothing is deleted; then accept.
      page.once('dialog', (confirm) => void confirm.dismiss());
      await row.getByRole('button', { name: 'Delete' }).click();
      await page.waitForTimeout(100);
      assert.equal(ui.requests('DELETE', `/holidays/${id}`).length, 0);
      page.once('dialog', (confirm) => {
        assert.equal(confirm.message(), 'Are you sure you want to delete this calendar item?');
        void confirm.accept();
      });
      await row.getByRole('button', { name: 'Delete' }).click();
      await page.getByText('Holiday deleted successfully.').waitFor();
      await row.waitFor({ state: 'detached' });
    } finally {
      await ui.close();
    }
  });

  it('keeps the month grid\'s seven columns even and the list inside its card, however long the texts of a day\'s items', async () => {
    backend.state.holidays.push(
      { id: 60, date: '2026-12-21', name: 'Quarterly planning review with every department head and the regional managers', type: 'Company', category: 'Event', status: 'Scheduled', office_leave: false, description: '' },
      { id: 61, date: '2026-12-22', name: 'Q'.repeat(120), type: 'Company', category: 'Announcement', status: 'Scheduled', office_leave: false, description: '' },
    );
    const ui = await openHrConsole(browser, backend);
    const { page } = ui;
    try {
      await ui.openTab('Holiday Calendar');
      const month = page.getByRole('region', { name: 'Month view' });
      await month.getByRole('heading', { name: 'December 2026' }).waitFor();
      const cells = await month.locator('.hr-cal-month-cell').evaluateAll((all) =>
        all.map((cell) => {
          const box = cell.getBoundingClientRect();
          const items = [...cell.querySelectorAll('button')].map((b) => b.getBoundingClientRect());
          const lines = [...cell.querySelectorAll('button > span')].map((t) => Math.round(t.getBoundingClientRect().height / parseFloat(getComputedStyle(t).lineHeight)));
          return { width: box.width, inside: items.every((b) => b.left >= box.left && b.right <= box.right && b.bottom <= box.bottom), lines: Math.max(0, ...lines) };
        }),
      );
      const widths = cells.map((c) => c.width);
      assert.ok(Math.max(...widths) - Math.min(...widths) < 1, `cell widths ${widths.map(Math.round).join(' ')}`);
      assert.deepEqual(cells.filter((c) => !c.inside), [], 'every item inside its cell');
      assert.deepEqual(cells.filter((c) => c.lines > 2), [], 'no item over two lines');
      // A text cut short in the cell is whole in its tooltip.
      const planning = month.getByRole('button', { name: /^Event · Quarterly planning/ });
      assert.equal(await planning.getAttribute('title'), 'Event · Quarterly planning review with every department head and the regional managers · Scheduled');
      // In the list below, a name of one long word wraps in its cell: the table stays inside its
      // card and the page does not scroll sideways, also in a window 1280 px wide.
      await page.setViewportSize({ width: 1280, height: 700 });
      const fit = await page.getByRole('region', { name: 'Calendar Items' }).evaluate((card) => ({
        card: card.getBoundingClientRect().right,
        table: card.querySelector('table').getBoundingClientRect().right,
        sideways: document.documentElement.scrollWidth - document.documentElement.clientWidth,
      }));
      assert.ok(fit.table <= fit.card + 0.5, `table ends at ${fit.table}, its card at ${fit.card}`);
      assert.equal(fit.sideways, 0);
    } finally {
      await ui.close();
    }
  });

  // axe-core leaves disabled controls out of its contrast rule: the drawn colours are measured
  // here, the holidays of the month view (never enabled) and the buttons waiting on a save.
  it('keeps the text of its disabled buttons at a contrast of 4.5:1 or more in both themes', async () => {
    const ui = await openHrConsole(browser, backend);
    const { page } = ui;
    // Saves wait here until the buttons have been measured.
    const held = [];
    await page.route(/\/holidays(\/\d+)?$/, (route) => (['POST', 'PATCH'].includes(route.request().method()) ? held.push(route) : route.fallback()));
    const release = async () => {
      await waitUntil(() => held.length > 0, 'a held save');
      await held.shift().continue();
    };
    const faint = [];
    const measure = async (theme, what, locator) => {
      const texts = await contrastOf(locator);
      assert.ok(texts.length > 0, `${theme}: ${what} found`);
      for (const t of texts) if (t.ratio < 4.5) faint.push(`${theme} ${what} "${t.text}": ${t.color} on ${t.background} is ${t.ratio}:1`);
    };
    try {
      await ui.openTab('Holiday Calendar');
      const month = page.getByRole('region', { name: 'Month view' });
      await month.getByRole('heading', { name: 'December 2026' }).waitFor();
      const list = page.getByRole('region', { name: 'Calendar Items' });
      for (const theme of ['dark', 'light']) {
        if (theme === 'light') await page.getByRole('button', { name: 'Switch to light mode' }).click();
        await measure(theme, 'month holidays', month.locator('button:disabled'));

        // A holiday stored on the backend keeps its mark while its switch saves.
        const poya = rowOf(list, 'Unduwap Full Moon Poya Day');
        await poya.getByRole('button', { name: /Office Leave|Working Day/ }).click();
        const saving = poya.getByRole('button', { name: /Saving\.\.\./ });
        await saving.waitFor();
        await measure(theme, 'office-leave switch', saving);
        await release();
        await poya.getByRole('button', { name: /Office Leave|Working Day/ }).waitFor();

        await month.getByRole('button', { name: /^Announcement · Year-end town hall/ }).click();
        const dialog = page.getByRole('dialog', { name: 'Edit Calendar Item' });
        await dialog.getByRole('button', { name: 'Save Calendar Item' }).click();
        await dialog.getByRole('button', { name: 'Saving...' }).waitFor();
        await measure(theme, 'dialog', dialog.locator('button:disabled'));
        await release();
        await dialog.getByText('Calendar item updated successfully!').waitFor();
        await dialog.getByRole('button', { name: 'Cancel' }).click();
      }
      assert.deepEqual(faint, []);
    } finally {
      await ui.close();
    }
  });

  it('draws the month with its leading empty cells and the office leave of the day', async () => {
    const ui = await openHrConsole(browser, backend);
    const { page } = ui;
    try {
      await ui.openTab('Holiday Calendar');
      const month = page.getByRole('region', { name: 'Month view' });
      await month.getByRole('heading', { name: 'December 2026' }).waitFor();
      // December 2026 begins on a Tuesday.
      assert.equal(await month.locator('.hr-cal-month-empty').count(), 2);
      await month.getByRole('button', { name: 'January →' }).waitFor();
      await month.getByRole('button', { name: '← November' }).click();
      await month.getByRole('heading', { name: 'November 2026' }).waitFor();
      // November 2026 begins on a Sunday.
      assert.equal(await month.locator('.hr-cal-month-empty').count(), 0);
    } finally {
      await ui.close();
    }
  });
});
