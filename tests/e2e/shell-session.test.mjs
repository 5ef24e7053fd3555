// Signed-in state across restarts, the start-up session check and the heartbeat's rules.
import { after, before, beforeEach, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { acceptedTerms, createHost, launchBrowser, openUi, pastSplash, signIn, waitUntil } from './lib/browser.mjs';
import { startBackend } from '../fakes/backend.mjs';

const start = new Date('2026-07-12T04:00:00Z');
const invalidNotice = 'Your session is no longer valid. Please sign in again.';
const otherDeviceNotice = 'Your account has been logged in from another device. This session has been stopped.';
const unvalidatedNotice =
  'Tracking was stopped because the session could not be validated. Please reconnect and sign in again.';

describe('session', () => {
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

  // A console's way out: the HR console's "Disconnect", the employee console's profile menu.
  const signOutButton = (ui) => ui.page.getByRole('button', { name: /^(Disconnect|Profile menu)$/ });
  const requestsTo = (path) => backend.requests().filter((r) => r.path === path);
  const storageValues = (ui) => ui.page.evaluate(() => Object.entries(localStorage));

  it('remember-me keeps the session on the host only, and a restart lands signed in', async () => {
    const ui = await openUi(browser, backend.url, { clock: start });
    try {
      await signIn(ui.page, { email: 'employee@veraro.test', remember: true });
      await signOutButton(ui).waitFor();
      const token = ui.host.authSession?.token;
      assert.ok(token, 'the host keeps the token');
      assert.equal(ui.host.authSession.role, 'employee');
      for (const [key, value] of await storageValues(ui)) {
        assert.ok(!value.includes(token), `local storage key ${key} holds the token`);
      }

      await ui.page.reload();
      await signOutButton(ui).waitFor();
      const verify = requestsTo('/auth/verify');
      assert.equal(verify.length, 1);
      assert.equal(verify[0].headers.authorization, `Bearer ${token}`);
    } finally {
      await ui.close();
    }
  });

  it('without remember-me a restart shows the sign-in screen and clears the host session', async () => {
    const ui = await openUi(browser, backend.url, { clock: start });
    try {
      await signIn(ui.page, { email: 'employee@veraro.test', remember: false });
      await signOutButton(ui).waitFor();
      ui.host.authSession = { token: 'left-over', role: 'employee' };
      ui.host.calls.length = 0;
      await ui.page.reload();
      await pastSplash(ui.page);
      assert.equal(ui.host.authSession, null);
      assert.ok(ui.host.callNames().includes('clear_auth_session'));
      assert.equal(requestsTo('/auth/verify').length, 0);
    } finally {
      await ui.close();
    }
  });

  for (const [name, rule, outcome] of [
    ['403', { status: 403 }, 'signed out'],
    ['500', { status: 500 }, 'signed out'],
    ['no reply', { drop: true }, 'signed in'],
    ['a success that is not JSON', { status: 200, body: 'not json' }, 'signed in'],
  ]) {
    it(`a restored session checked with ${name} ends ${outcome}`, async () => {
      const token = backend.state.issueToken('employee@veraro.test');
      backend.fail({ path: '/auth/verify', times: 1, ...rule });
      const host = createHost();
      host.authSession = { token, role: 'employee' };
      const ui = await openUi(browser, backend.url, {
        host,
        storage: { ...acceptedTerms, veraroZuzovaRememberLogin: 'true' },
        clock: start,
      });
      try {
        if (outcome === 'signed in') {
          await signOutButton(ui).waitFor();
        } else {
          await pastSplash(ui.page);
          await ui.page.getByText(invalidNotice).waitFor();
          assert.equal(ui.host.authSession, null);
          assert.ok(ui.host.callNames().includes('clear_biometric_connector_credential'));
        }
      } finally {
        await ui.close();
      }
    });
  }

  it('a role the backend reports differently is written back and routes to its console', async () => {
    const token = backend.state.issueToken('lead@veraro.test');
    const host = createHost();
    host.authSession = { token, role: 'employee' };
    const ui = await openUi(browser, backend.url, {
      host,
      storage: { ...acceptedTerms, veraroZuzovaRememberLogin: 'true' },
      clock: start,
    });
    try {
      await ui.page.getByRole('button', { name: 'Switch to HR Console' }).click();
      await ui.page.getByRole('button', { name: 'Back to My Dashboard' }).waitFor();
      assert.deepEqual(ui.host.authSession, { token, role: 'hr' });
      const stored = Object.fromEntries(await storageValues(ui));
      assert.equal(stored.userRole, 'hr');
      assert.equal(stored.userEmail, 'lead@veraro.test');
      assert.equal(stored.assignedHr, 'true');
      // Signing out of the HR console; the next sign-in starts on the employee dashboard.
      await signOutButton(ui).click();
      await signIn(ui.page, { email: 'lead@veraro.test', side: 'hr' });
      await ui.page.getByRole('button', { name: 'Switch to HR Console' }).waitFor();
    } finally {
      await ui.close();
    }
  });

  describe('heartbeat', () => {
    // The beats of this sign-in's session: a beat a closed page of an earlier test had under way
    // may still reach the backend after its reset, under that page's token.
    const beatsOf = (ui) =>
      requestsTo('/auth/heartbeat').filter((b) => b.headers.authorization === `Bearer ${ui.sessionToken}`);
    async function signedIn(email = 'employee@veraro.test') {
      const ui = await openUi(browser, backend.url, { clock: start });
      await signIn(ui.page, { email, remember: false });
      await signOutButton(ui).waitFor();
      // Each sign-in ends the account's earlier sessions: one token is left.
      [ui.sessionToken] = [...backend.state.sessions].find(([, session]) => session.email === email);
      await waitUntil(() => beatsOf(ui).length === 1, 'the first beat');
      return ui;
    }
    // Moves on 30 s and waits for that beat's request and its handling: the host has answered
    // every beat, and the page has taken the answer (it reaches the page before a later
    // evaluation, and the page handles it without waiting on a timer).
    async function nextBeat(ui) {
      const count = beatsOf(ui).length;
      await ui.page.clock.runFor(30_000);
      await waitUntil(() => beatsOf(ui).length === count + 1, `beat ${count + 1}`);
      const beatCalls = () => ui.host.callsOf('plugin:http|fetch').filter((c) => c.args.url.endsWith('/auth/heartbeat'));
      await waitUntil(() => beatCalls().every((c) => c.answered), `the answer to beat ${count + 1}`);
      await ui.page.evaluate(() => 0);
    }

    it('beats every 30 s; a 401 signs out at once with the other-device notice', async () => {
      const ui = await signedIn();
      try {
        await nextBeat(ui);
        await nextBeat(ui);
        assert.equal(beatsOf(ui).length, 3);
        assert.ok(requestsTo('/auth/heartbeat').every((b) => b.headers.authorization?.startsWith('Bearer ')));
        backend.state.issueToken('employee@veraro.test'); // signed in elsewhere
        await nextBeat(ui);
        await pastSplash(ui.page);
        await ui.page.getByText(otherDeviceNotice).waitFor();
        await ui.page.clock.runFor(60_000);
        assert.equal(beatsOf(ui).length, 4, 'no beats after signing out');
      } finally {
        await ui.close();
      }
    });

    it('other error statuses never sign out, nor count as a success', async () => {
      const ui = await signedIn();
      backend.fail({ path: '/auth/heartbeat', status: 500 });
      try {
        for (let i = 0; i < 6; i += 1) await nextBeat(ui);
        assert.equal(await signOutButton(ui).isVisible(), true);
        // The last success was the first beat, 180 s ago: the first beat without a reply ends it.
        backend.reset();
        backend.fail({ path: '/auth/heartbeat', drop: true });
        await nextBeat(ui);
        await pastSplash(ui.page);
        await ui.page.getByText(unvalidatedNotice).waitFor();
      } finally {
        await ui.close();
      }
    });

    for (const [name, successfulBeats, beatsBeforeSignOut] of [
      ['unreachable from the start: the beat at 120 s signs out', 0, 4],
      ['unreachable after a success at 30 s: the beat at 150 s signs out', 1, 4],
    ]) {
      it(name, async () => {
        if (successfulBeats === 0) backend.fail({ path: '/auth/heartbeat', drop: true });
        const ui = await signedIn();
        try {
          for (let i = 0; i < successfulBeats; i += 1) await nextBeat(ui);
          backend.fail({ path: '/auth/heartbeat', drop: true });
          for (let i = 0; i < beatsBeforeSignOut - 1; i += 1) await nextBeat(ui);
          assert.equal(await signOutButton(ui).isVisible(), true, 'still signed in before the limit');
          await nextBeat(ui);
          await pastSplash(ui.page);
          await ui.page.getByText(unvalidatedNotice).waitFor();
        } finally {
          await ui.close();
        }
      });
    }
  });
});
