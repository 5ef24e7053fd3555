// The sign-in screen against the fake backend: what it sends, and what it shows when refused.
import { after, before, beforeEach, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { acceptedTerms, createHost, launchBrowser, openUi, pastSplash, signIn, waitUntil } from './lib/browser.mjs';
import { startBackend } from '../fakes/backend.mjs';

const start = new Date('2026-07-12T04:00:00Z');

describe('sign-in screen', () => {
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
  beforeEach(() => backend.reset());

  const logins = () => backend.requests().filter((r) => r.path === '/auth/login');
  const errorBox = (ui) => ui.page.getByRole('alert');

  it('sends the request in its key order with the device details and no bearer', async () => {
    const ui = await openUi(browser, backend.url, { clock: start });
    try {
      await pastSplash(ui.page);
      assert.equal(await ui.page.getByText('v0.2.0 Enterprise').isVisible(), true);
      assert.equal(await ui.page.getByText('a'.repeat(64)).isVisible(), true);
      await signIn(ui.page, { email: '  Employee@Veraro.TEST ', password: ' Passw0rd! ' });
      await waitUntil(() => logins().length === 1, 'the login request');
      const [request] = logins();
      const installationId = await ui.page.evaluate(() => localStorage.getItem('installation_id'));
      assert.match(installationId, /^[0-9a-f-]{36}$/);
      assert.deepEqual(Object.entries(request.body), [
        ['email', 'employee@veraro.test'],
        ['password', ' Passw0rd! '],
        ['role', 'employee'],
        ['installation_id', installationId],
        ['hardware_id', 'a'.repeat(64)],
        ['app_version', '0.1.3'],
        ['os_name', 'Debian GNU/Linux'],
      ]);
      assert.equal(request.headers['content-type'], 'application/json');
      assert.equal(request.headers.accept, 'application/json');
      assert.equal(request.headers.authorization, undefined);
      // The untrimmed password is wrong for the fake account.
      await errorBox(ui).getByText('❌ Incorrect email or password. Please try again.').waitFor();
    } finally {
      await ui.close();
    }
  });

  it('the designated HR account signs in as HR with its own installation id, from either side', async () => {
    const ui = await openUi(browser, backend.url, { clock: start });
    try {
      await signIn(ui.page, { email: 'HR@veraro.test', side: 'employee', remember: true });
      await ui.page.getByRole('button', { name: 'Disconnect' }).waitFor();
      const [request] = logins();
      const ids = await ui.page.evaluate(() => [localStorage.getItem('hr_installation_id'), localStorage.getItem('installation_id')]);
      assert.equal(request.body.role, 'hr');
      assert.equal(request.body.installation_id, ids[0]);
      assert.equal(ids[1], null);
      assert.equal(ui.host.authSession.role, 'hr');
      // Signed out, the HR side is preselected with the remembered e-mail.
      await ui.page.getByRole('button', { name: 'Disconnect' }).click();
      await pastSplash(ui.page);
      assert.equal(await ui.page.getByRole('button', { name: '🛡️ HR Management' }).getAttribute('aria-pressed'), 'true');
      assert.equal(await ui.page.getByLabel('Corporate Email').inputValue(), 'hr@veraro.test');
    } finally {
      await ui.close();
    }
  });

  for (const [name, rule, message] of [
    [
      'a refusal with a detail',
      { status: 403, body: { detail: 'Employee has left the company' } },
      'Your employment record shows that you have left the company. Access to Veraro Zuzova is no longer available. Please contact HR if you believe this is incorrect.',
    ],
    [
      'a role refusal names the role sent',
      { status: 403, body: { detail: 'Not authorized for this role' } },
      '⚠️ This account is not authorized as EMPLOYEE. Please switch your role or contact HR.',
    ],
    ['an error reply that is not JSON', { status: 502, body: '<html>Bad gateway</html>' }, '⚠️ Login failed. Please verify your credentials and try again.'],
    ['a success without a token', { status: 200, body: { role: 'employee' } }, '❌ Incorrect email or password. Please try again.'],
    [
      'no reply',
      { drop: true },
      'Cannot reach the Veraro Zuzova server. Please ensure the backend is running (BACKEND).',
    ],
  ]) {
    it(`${name} shows its message and stores nothing`, async () => {
      backend.fail({ path: '/auth/login', ...rule });
      const ui = await openUi(browser, backend.url, { clock: start });
      try {
        await signIn(ui.page, { email: 'employee@veraro.test', remember: true });
        await errorBox(ui).getByText(message.replace('BACKEND', backend.url), { exact: true }).waitFor();
        assert.equal(await errorBox(ui).getByText('Authentication Failed').isVisible(), true);
        assert.equal(ui.host.authSession, null);
        const stored = await ui.page.evaluate(() => Object.keys(localStorage).sort());
        assert.deepEqual(stored, ['installation_id', 'veraro_zuzova_terms_acceptance']);
        await errorBox(ui).getByRole('button', { name: 'Dismiss' }).click();
        assert.equal(await errorBox(ui).count(), 0);
      } finally {
        await ui.close();
      }
    });
  }

  it('without device details the screen still works and sends what it shows', async () => {
    const host = createHost({
      get_full_device_info: () => {
        throw 'get_full_device_info is not available in this build';
      },
      'plugin:app|version': () => {
        throw 'app.version not allowed';
      },
    });
    const ui = await openUi(browser, backend.url, { host, clock: start });
    try {
      await signIn(ui.page, { email: 'employee@veraro.test' });
      await ui.page.getByRole('button', { name: 'Profile menu' }).waitFor();
      const [request] = logins();
      assert.equal(request.body.hardware_id, 'Unknown');
      assert.equal(request.body.os_name, 'Detection Failed');
      assert.ok(ui.consoleLines.some((line) => line.startsWith('Hardware Info Error:')));
      assert.ok(ui.consoleLines.some((line) => line.startsWith('Version Info Error:')));
    } finally {
      await ui.close();
    }
  });

  it('checks the form and the network before sending', async () => {
    const ui = await openUi(browser, backend.url, { storage: acceptedTerms, clock: start });
    try {
      await signIn(ui.page, { email: 'employee@veraro.test', password: '   ' });
      await errorBox(ui).getByText('📧 Both email and password are required.').waitFor();
      await ui.context.setOffline(true);
      const offline = ui.page.getByRole('button', { name: 'System Interrupted (Offline)' });
      await offline.waitFor();
      assert.equal(await offline.isDisabled(), true);
      assert.equal(await ui.page.getByText('Offline', { exact: true }).isVisible(), true);
      await ui.context.setOffline(false);
      await ui.page.getByRole('button', { name: /Sign In & Initialize Workspace/ }).waitFor();
      assert.equal(logins().length, 0);
    } finally {
      await ui.close();
    }
  });
});
