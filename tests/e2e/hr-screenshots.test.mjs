// The HR console's Screenshots tab in Chromium against the fake backend: the library and one
// employee's screenshots, the date filter on the organisation's calendar, the preview, and the
// exact requests of the four kinds of deletion with their notices.
import { after, before, beforeEach, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { startBackend } from '../fakes/backend.mjs';
import { launchBrowser, waitUntil } from './lib/browser.mjs';
import { openHrConsole } from './lib/hr-console.mjs';

// 18:31 UTC on 16 December is 00:01 on 17 December in Colombo.
const clock = new Date('2026-12-16T18:31:00Z');

describe('HR console: screenshots', () => {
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

  // The library as the fake holds it at the test's clock.
  const libraryOf = () => {
    backend.state.now = () => clock.getTime();
    const token = backend.state.issueToken('hr2@veraro.test');
    return fetch(`${backend.url}/tracking/hr/screenshots`, { headers: { Authorization: `Bearer ${token}` } }).then((r) => r.json());
  };
  const deletions = () => backend.requests().filter((r) => r.method === 'DELETE' && r.path.startsWith('/tracking/hr/screenshots'));

  async function openScreenshots() {
    const ui = await openHrConsole(browser, backend, { clock });
    await ui.openTab('Screenshots');
    await ui.page.getByRole('heading', { name: 'Screenshot Library' }).waitFor();
    return ui;
  }

  it('deletes a selection, one screenshot and an employee\'s screenshots by their ids, and reloads', async () => {
    const { employees } = await libraryOf();
    const [first] = employees;
    const ui = await openScreenshots();
    try {
      const { page } = ui;
      const total = employees.reduce((sum, g) => sum + g.screenshots.length, 0);
      await page.getByRole('button', { name: `Delete All (${total})` }).waitFor();
      await page.getByRole('button', { name: new RegExp(`^${first.employee.email}|${first.screenshots.length} screenshots`) }).first().click();
      await page.getByRole('button', { name: 'Back to Employees' }).waitFor();
      const boxes = page.getByRole('checkbox', { name: 'Select' });
      await boxes.nth(0).check();
      await boxes.nth(1).check();
      await page.getByRole('button', { name: 'Delete Selected (2)' }).click();
      const dialog = page.getByRole('dialog', { name: 'Delete Selected Screenshots' });
      await dialog.getByText('Delete 2 selected screenshots from Cloudinary and the database.').waitFor();
      await dialog.getByRole('button', { name: 'Delete Selected (2)' }).click();
      await page.getByText('Deleted 2 screenshots.').waitFor();
      assert.deepEqual(deletions().map((r) => [r.path, r.body]), [['/tracking/hr/screenshots', { screenshot_ids: [first.screenshots[0].id, first.screenshots[1].id] }]]);
      await waitUntil(() => backend.requests().filter((r) => r.method === 'GET' && r.path === '/tracking/hr/screenshots').length >= 2, 'the reload');

      // One screenshot: its id in the path, no body.
      await page.getByRole('button', { name: 'Delete', exact: true }).first().click();
      await page.getByRole('dialog', { name: 'Delete Screenshot' }).getByRole('button', { name: 'Delete Screenshot' }).click();
      await page.getByText('Deleted 1 screenshot.').waitFor();
      const one = deletions().at(-1);
      assert.equal(one.path, `/tracking/hr/screenshots/${first.screenshots[2].id}`);
      assert.equal(one.body, null);

      // The employee's screenshots: back to the library afterwards.
      await page.getByRole('button', { name: 'Delete Employee Screenshots' }).click();
      const employeeDialog = page.getByRole('dialog', { name: 'Delete Employee Screenshots' });
      await employeeDialog.getByRole('button', { name: 'Delete Employee Screenshots' }).click();
      await page.getByRole('heading', { name: 'Screenshot Library' }).waitFor();
      assert.deepEqual(deletions().at(-1).body, { employee_id: first.employee.id });
      assert.equal(await page.getByRole('button', { name: 'Back to Employees' }).count(), 0);
    } finally {
      await ui.close();
    }
  });

  it('sends {} only from the delete-all confirmation with DELETE typed exactly', async () => {
    const ui = await openScreenshots();
    try {
      const { page } = ui;
      await page.getByRole('button', { name: /^Delete All \(\d+\)$/ }).click();
      const dialog = page.getByRole('dialog', { name: 'Delete All Screenshots' });
      const confirm = dialog.getByRole('button', { name: 'Delete All Screenshots' });
      const phrase = dialog.getByLabel('Type DELETE to confirm');
      assert.equal(await confirm.isDisabled(), true);
      await phrase.fill('delete');
      assert.equal(await confirm.isDisabled(), true);
      await phrase.fill('DELETE ');
      assert.equal(await confirm.isDisabled(), true);

      // A refusal keeps the dialog and shows the backend's text.
      backend.fail({ method: 'DELETE', path: '/tracking/hr/screenshots', status: 500, body: { detail: 'Cloudinary is unreachable' }, times: 1 });
      await phrase.fill('DELETE');
      await confirm.click();
      await page.getByText('Cloudinary is unreachable').waitFor();
      assert.equal(await dialog.isVisible(), true);
      await confirm.click();
      await page.getByText(/^Deleted \d+ screenshots\.$/).waitFor();
      assert.deepEqual(deletions().map((r) => r.body), [{}, {}]);
      await page.getByText('There are no screenshots saved yet.').waitFor();
      assert.equal(await page.getByRole('button', { name: 'Delete All (0)' }).isDisabled(), true);
    } finally {
      await ui.close();
    }
  });

  it('lists an employee\'s screenshots newest first', async () => {
    const { employees } = await libraryOf();
    const group = employees[0];
    const newestFirst = group.screenshots.toSorted((a, b) => Date.parse(b.captured_at) - Date.parse(a.captured_at));
    const ui = await openScreenshots();
    try {
      const { page } = ui;
      await page.getByRole('button', { name: new RegExp(group.employee.email) }).click();
      const grid = page.getByRole('list', { name: 'Screenshots' });
      await grid.getByRole('listitem').first().waitFor();
      const shown = await grid.getByRole('img').evaluateAll((images) => images.map((image) => image.getAttribute('src')));
      assert.deepEqual(shown, newestFirst.map((s) => `${backend.url}${s.image_url}`));
    } finally {
      await ui.close();
    }
  });

  it('filters by the calendar day in Colombo, previews an image and shows a failed load with Retry', async () => {
    const { employees } = await libraryOf();
    const group = employees[0];
    const ui = await openScreenshots();
    try {
      const { page } = ui;
      await page.getByRole('button', { name: new RegExp(group.employee.email) }).click();
      await page.getByRole('button', { name: 'Filter date' }).click();
      await page.getByRole('dialog', { name: 'Choose date' }).getByRole('button', { name: '2026-12-15' }).click();
      const colomboDay = new Intl.DateTimeFormat('en-CA', { timeZone: 'Asia/Colombo' });
      const expected = group.screenshots.filter((s) => colomboDay.format(new Date(s.captured_at)) === '2026-12-15');
      await waitUntil(async () => (await page.getByRole('checkbox', { name: 'Select' }).count()) === expected.length, 'the filtered screenshots');
      assert.ok(expected.length > 0);
      await page.getByRole('button', { name: /^Open screenshot / }).first().click();
      const preview = page.getByRole('dialog', { name: 'Screenshot preview' });
      const image = preview.getByRole('img', { name: 'Screenshot' });
      assert.equal(await image.getAttribute('src'), `${backend.url}${expected[0].image_url}`);
      await preview.getByRole('button', { name: 'Close preview' }).click();

      backend.fail({ method: 'GET', path: '/tracking/hr/screenshots', status: 503, body: { detail: 'Library offline' }, times: 1 });
      await page.getByRole('button', { name: 'Refresh' }).click();
      await page.getByRole('alert').filter({ hasText: 'Library offline' }).waitFor();
      await page.getByRole('button', { name: 'Retry' }).click();
      await waitUntil(async () => (await page.getByText('Library offline').count()) === 0, 'the retry');
    } finally {
      await ui.close();
    }
  });
});
