// The biometric attendance module in Chromium against the fake backend and the fake terminal
// server, with the page's clock paused: unlock and trust, automatic reconnection, the 30 s
// refreshes and the sync interval, searches that keep their focus, corrections and punches.
import { after, before, beforeEach, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { startBackend } from '../fakes/backend.mjs';
import { makeTransactions, seedData, startTerminalServer } from '../fakes/terminal-server.mjs';
import { advanceUntil, launchBrowser, waitUntil } from './lib/browser.mjs';
import { biometricHost, openBiometric } from './lib/biometric.mjs';

const today = '2026-12-16'; // the HR harness clock's day in Colombo

function terminalDataFor(date) {
  const data = seedData();
  data.transactions = data.transactions.map((t) => ({ ...t, punch_time: t.punch_time.replace('2026-07-12', date) }));
  return data;
}

describe('biometric attendance module', () => {
  let backend;
  let terminal;
  let browser;
  before(async () => {
    backend = await startBackend({ port: 0 });
    terminal = await startTerminalServer({ port: 0 });
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await terminal?.close();
    await backend?.close();
  });
  beforeEach(() => {
    backend.reset();
    terminal.reset();
    terminal.setData(terminalDataFor(today));
  });

  const ingests = () => backend.requests().filter((r) => r.path === '/biometric/local-connector/ingest');

  it('unlocks with the HR password, trusts this computer, synchronises and can forget it', async () => {
    const ui = await openBiometric(browser, backend, terminal);
    const { page } = ui;
    try {
      await page.getByText('Configured · disconnected').waitFor();
      await ui.view('Connection & Sync').click();
      const connect = page.getByRole('button', { name: 'Authorize This Computer' });
      assert.equal(await connect.isDisabled(), true, 'no password yet');
      await page.getByLabel('Current HR password').fill('Passw0rd!');
      await connect.click();
      await advanceUntil(page, () => ingests().length === 1, 'the first run');
      await page.getByText('Trusted · automatic').waitFor();
      await page.getByText('Trusted automatic connection enabled. 2 device(s) detected.').waitFor();
      assert.equal(await page.getByLabel('Current HR password').inputValue(), '');

      const stored = JSON.parse(ui.host.keyring);
      assert.deepEqual(Object.keys(stored), ['installation_id', 'connector_secret']);
      assert.equal(backend.state.biometric.trusted.get(stored.installation_id).secret, stored.connector_secret);

      const seen = terminal.requests();
      assert.ok(seen.every((r) => r.headers.authorization === `Token ${terminal.token}`));
      assert.ok(seen.some((r) => r.path === '/iclock/api/transactions/' && r.query.ordering === '-id'));
      assert.deepEqual(backend.state.biometric.snapshots[0].transactions.map((t) => t.id), [4, 3, 2, 1]);

      // the imported punches show with their derived states
      await ui.view('Raw Punches').click();
      await advanceUntil(page, () => page.getByRole('row', { name: /#1 .*E001/ }).isVisible(), 'the imported punches');
      const states = await page.getByRole('table', { name: 'Fingerprint transactions' }).locator('tbody tr td:nth-child(5)').allTextContents();
      assert.deepEqual(states.sort(), ['Check-in', 'Check-in', 'Check-in', 'Check-out']);

      await ui.view('Connection & Sync').click();
      await page.getByRole('button', { name: 'Forget This Computer' }).click();
      await page.getByText('Automatic biometric connection removed from this HR computer.').waitFor();
      assert.equal(ui.host.keyring, null);
      assert.equal(backend.state.biometric.trusted.size, 0);
      await page.getByText('Configured · disconnected').waitFor();
    } finally {
      await ui.close();
    }
  });

  it('reconnects by itself with the stored credential; a refused credential is removed', async () => {
    backend.state.biometric.trusted.set('install-e2e', { secret: 'secret-e2e', device_name: 'x', email: 'hr@veraro.test' });
    const credential = JSON.stringify({ installation_id: 'install-e2e', connector_secret: 'secret-e2e' });
    let ui = await openBiometric(browser, backend, terminal, { keyring: credential });
    try {
      await ui.page.getByText('Trusted local connection restored automatically. 2 device(s) detected.').waitFor();
      await advanceUntil(ui.page, () => ingests().length === 1, 'the run after the reconnection');
      await ui.view('Connection & Sync').click();
      await ui.page.getByRole('button', { name: 'Forget This Computer' }).waitFor();
    } finally {
      await ui.close();
    }

    const refused = JSON.stringify({ installation_id: 'install-e2e', connector_secret: 'wrong' });
    const host = biometricHost(terminal, { keyring: refused });
    ui = await openBiometric(browser, backend, terminal, { host });
    try {
      await waitUntil(() => host.keyring === null, 'the refused credential removed');
      await ui.view('Diagnostics').click();
      await ui.page.getByText(/Authentication failed or expired \(HTTP 401\): POST http:\/\/localhost:\d+\/biometric\/local-connector\/auto-unlock/).waitFor();
      assert.equal(await ui.page.getByText('secret-e2e').count(), 0);
    } finally {
      await ui.close();
    }
  });

  it('refreshes every 30 s and synchronises on the interval while connected', async () => {
    backend.state.biometric.trusted.set('install-e2e', { secret: 'secret-e2e', device_name: 'x', email: 'hr@veraro.test' });
    backend.state.biometric.settings.sync_interval_minutes = 2;
    // The run after the reconnection answered slowly, as on a busy machine.
    backend.fail({ method: 'GET', path: '/biometric/provisioning/pending', delayMs: 1500, times: 1 });
    const credential = JSON.stringify({ installation_id: 'install-e2e', connector_secret: 'secret-e2e' });
    const ui = await openBiometric(browser, backend, terminal, { keyring: credential });
    const { page } = ui;
    const count = (path) => backend.requests().filter((r) => r.path === path).length;
    const paths = () => backend.requests().map((r) => r.path);
    const deadline = 60_000;
    try {
      // The page's clock stands still at the moment the connection set its timers until the run
      // after it has ended with its overview reload: every figure below counts from there.
      await waitUntil(() => {
        const seen = paths();
        const ingest = seen.indexOf('/biometric/local-connector/ingest');
        return ingest >= 0 && seen.lastIndexOf('/biometric/overview') > ingest;
      }, 'the run after the reconnection and the overview it reloads', deadline);
      const overviews = count('/biometric/overview');
      const summaries = count('/biometric/summaries');
      const refreshed = (n) => () => count('/biometric/overview') >= overviews + n && count('/biometric/summaries') >= summaries + n;
      await page.clock.runFor(30_000);
      await waitUntil(refreshed(1), 'one refresh each', deadline);
      await page.clock.runFor(89_000);
      await waitUntil(refreshed(3), 'the refreshes at 60 and 90 s', deadline);
      // A run begins by asking for the employees waiting to be provisioned.
      assert.deepEqual(
        [count('/biometric/overview') - overviews, count('/biometric/summaries') - summaries, count('/biometric/provisioning/pending'), ingests().length],
        [3, 3, 1, 1],
        'three refreshes each and no timed run before two minutes',
      );
      await page.clock.runFor(1_000);
      await waitUntil(() => ingests().length === 2, 'the timed run', deadline);
      await waitUntil(refreshed(4), 'the refresh at two minutes', deadline);
    } finally {
      await ui.close();
    }
  });

  it('"Sync Now" while disconnected asks for a connection; search fields keep their focus', async () => {
    const ui = await openBiometric(browser, backend, terminal);
    const { page } = ui;
    try {
      await page.getByRole('button', { name: 'Unlock to Sync' }).click();
      await page.getByText('Connect this HR computer before synchronizing.').waitFor();
      await page.getByRole('region', { name: 'ZKBioTime Connection' }).waitFor();

      await ui.view('Raw Punches').click();
      const search = page.getByLabel('Employee code or terminal');
      await search.click();
      await search.pressSequentially('E0&1', { delay: 20 });
      await waitUntil(() => ui.requests('GET', '/biometric/overview').some((r) => r.query.search === 'E0&1'), 'the search sent');
      assert.equal(await search.evaluate((el) => el === document.activeElement), true);
      assert.equal(await search.inputValue(), 'E0&1');
    } finally {
      await ui.close();
    }
  });

  it('sets a missing checkout, reverts it, and ignores a punch from the history', async () => {
    for (const [code, hour] of [['E001', '08:01'], ['E002', '08:15']]) {
      backend.state.addBiometricPunch({ emp_code: code, punch_time: `${today}T${hour}:00+05:30` });
    }
    backend.state.addBiometricPunch({ emp_code: 'E001', punch_time: `${today}T12:00:00+05:30` });
    backend.state.addBiometricPunch({ emp_code: 'E001', punch_time: `${today}T17:00:00+05:30` });
    const ui = await openBiometric(browser, backend, terminal);
    const { page } = ui;
    try {
      const row = page.getByRole('row', { name: /E002/ });
      await row.getByRole('button', { name: 'Set checkout' }).click();
      const save = row.getByRole('button', { name: 'Save' });
      assert.equal(await save.isDisabled(), true);
      await row.getByLabel('Check-in time').fill('');
      await row.getByLabel('Checkout time').fill('17:30');
      await save.click();
      await page.getByText('Attendance record updated.').waitFor();
      const patch = ui.requests('PATCH').find((r) => r.path.endsWith('/adjust'));
      assert.deepEqual(patch.body, { checkout_time: '17:30' });
      await page.getByRole('row', { name: /E002/ }).getByRole('button', { name: 'Revert' }).click();
      await page.getByText('Reverted to fingerprint device data.').waitFor();

      await page.getByRole('row', { name: /E001/ }).getByRole('button', { name: 'History' }).click();
      const dialog = page.getByRole('dialog', { name: 'Punch History' });
      const stateCells = () => dialog.locator('tbody tr td:nth-child(3)').allTextContents();
      assert.deepEqual(await stateCells(), ['Check-in', 'Check-out', 'Check-in']);
      await dialog.getByRole('button', { name: 'Ignore' }).nth(1).click();
      const confirm = dialog.getByRole('button', { name: 'Confirm Ignore' });
      await dialog.getByLabel('Reason for ignoring this punch').fill('   ');
      assert.equal(await confirm.isDisabled(), true);
      await dialog.getByLabel('Reason for ignoring this punch').fill('  double scan ');
      await confirm.click();
      await page.getByText('Punch marked as ignored.').waitFor();
      assert.deepEqual(ui.requests('PATCH').find((r) => r.path.endsWith('/ignore')).body, { reason: 'double scan' });
      await waitUntil(async () => (await stateCells()).join() === 'Check-in,—,Check-out', 'the states after ignoring');
      await dialog.getByText('Ignored by Designated HR: double scan').waitFor();
    } finally {
      await ui.close();
    }
  });

  it('a terminal server that sends no headers within 20 s fails the unlock with the time-out text', async () => {
    terminal.setMode('slow-headers', { delayMs: 3_000 });
    const ui = await openBiometric(browser, backend, terminal);
    const { page } = ui;
    try {
      await ui.view('Connection & Sync').click();
      await page.getByLabel('Always connect on this HR computer').uncheck();
      await page.getByLabel('Current HR password').fill('Passw0rd!');
      await page.getByRole('button', { name: 'Connect This Session' }).click();
      await waitUntil(() => terminal.requests().length === 1, 'the terminal request');
      await page.clock.runFor(20_000);
      await page.getByText('Request timed out after 20s: http://127.0.0.1:81/iclock/api/terminals/?page=1&limit=100').first().waitFor();
      await page.getByText('Configured · disconnected').waitFor();
      assert.equal(ui.host.keyring, null);
    } finally {
      await ui.close();
    }
  });
});
