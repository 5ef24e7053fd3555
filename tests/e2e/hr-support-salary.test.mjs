// The Support Tickets and Salary & Deductions tabs in Chromium against the fake backend: the
// ticket filters, a status change and its failure, and the payroll table with its currency.
import { after, before, beforeEach, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { startBackend } from '../fakes/backend.mjs';
import { launchBrowser } from './lib/browser.mjs';
import { openHrConsole } from './lib/hr-console.mjs';

describe('HR support tickets and salaries', () => {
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

  it('filters the tickets and changes a status, keeping the old one when the change fails', async () => {
    const ui = await openHrConsole(browser, backend);
    const { page } = ui;
    try {
      await ui.openTab('Support Tickets');
      const tab = page.getByRole('region', { name: 'Support Tickets' });
      const cards = tab.getByRole('listitem');
      assert.equal(await cards.count(), 4);

      await tab.getByLabel('Priority filter').selectOption('high');
      assert.equal(await cards.count(), 1);
      await tab.getByLabel('Priority filter').selectOption('all');
      await tab.getByLabel('Search tickets').fill('payslip');
      assert.equal(await cards.count(), 1);
      await tab.getByLabel('Search tickets').fill('nothing like this');
      await tab.getByText('No Matching Tickets').waitFor();
      await tab.getByLabel('Search tickets').fill('');

      const vpn = backend.state.support.tickets.find((t) => t.subject.startsWith('VPN'));
      const card = tab.getByRole('listitem', { name: `Ticket #${vpn.id}` });
      backend.fail({ method: 'PATCH', path: `/support/hr/tickets/${vpn.id}`, status: 500, body: { detail: 'Ticket store offline' }, times: 1 });
      await card.getByLabel('Update status').selectOption('Resolved');
      await tab.getByText('Ticket store offline').waitFor();
      assert.equal(await card.getByLabel('Update status').inputValue(), 'Open');

      await card.getByLabel('Update status').selectOption('Resolved');
      await tab.getByText(`Ticket #${vpn.id} updated to Resolved.`).waitFor();
      const patches = ui.requests('PATCH', `/support/hr/tickets/${vpn.id}`);
      assert.deepEqual(patches.at(-1).body, { status: 'Resolved' });
      assert.equal(await card.getByText('RESOLVED', { exact: true }).count(), 1);
    } finally {
      await ui.close();
    }
  });

  it('folds a long subject and description to a few wrapped lines, shown whole on demand', async () => {
    const words = Array.from({ length: 170 }, (_, i) => `word${i}`).join(' ');
    const subject = words.slice(0, 1000);
    const description = `${'x'.repeat(600)}\n${Array.from({ length: 30 }, (_, i) => `Line ${i + 1} of the steps that lead to the fault.`).join('\n')}`;
    const [vpn] = backend.state.support.tickets;
    Object.assign(vpn, { subject, description });
    const ui = await openHrConsole(browser, backend);
    const { page } = ui;
    try {
      await ui.openTab('Support Tickets');
      const tab = page.getByRole('region', { name: 'Support Tickets' });
      const card = tab.getByRole('listitem', { name: `Ticket #${vpn.id}` });
      const heading = card.getByRole('heading');
      const text = card.locator('.hr-ticket-text');
      const lines = (locator) =>
        locator.evaluate((e) => {
          const style = getComputedStyle(e);
          return Math.round(e.getBoundingClientRect().height / (parseFloat(style.lineHeight) || parseFloat(style.fontSize) * 1.2));
        });
      const inCard = () => card.evaluate((e) => e.scrollWidth <= e.clientWidth);
      assert.equal(await lines(heading), 2);
      assert.equal(await lines(text), 5);
      assert.equal(await inCard(), true, 'nothing runs out of the card sideways');
      // Short tickets have nothing to unfold.
      assert.equal(await tab.getByRole('button', { name: 'Show more' }).count(), 1);

      const more = card.getByRole('button', { name: 'Show more' });
      assert.equal(await more.getAttribute('aria-expanded'), 'false');
      await more.click();
      const less = card.getByRole('button', { name: 'Show less' });
      assert.equal(await less.getAttribute('aria-expanded'), 'true');
      assert.ok((await lines(text)) > 31, 'the whole description, its long word wrapped');
      assert.equal(await heading.textContent(), subject);
      assert.equal(await inCard(), true);
      await less.click();
      assert.equal(await lines(text), 5);
    } finally {
      await ui.close();
    }
  });

  it('shows a failed ticket load with its retry', async () => {
    const ui = await openHrConsole(browser, backend);
    const { page } = ui;
    try {
      backend.fail({ method: 'GET', path: '/support/hr/tickets', status: 503, body: { detail: 'Tickets unavailable' }, times: 1 });
      await ui.openTab('Support Tickets');
      const tab = page.getByRole('region', { name: 'Support Tickets' });
      await tab.getByText('Tickets unavailable').waitFor();
      await tab.getByRole('button', { name: 'Retry' }).click();
      await tab.getByRole('listitem').first().waitFor();
    } finally {
      await ui.close();
    }
  });

  // The fake's amounts carry at most two decimals: in cents they add up exactly.
  const cents = (amount) => Math.round(amount * 100);
  const fromCents = (count) => count / 100;
  const directoryOf = (ui) => fetch(`${backend.url}/employees`, { headers: { authorization: `Bearer ${ui.host.authSession.token}` } }).then((reply) => reply.json());

  it('lists salaries, deductions and net pay in the payroll currency', async () => {
    const ui = await openHrConsole(browser, backend);
    const { page } = ui;
    try {
      const records = await directoryOf(ui);
      const number = new Intl.NumberFormat('en-US', { maximumFractionDigits: 20 });
      const deducted = records.find((e) => e.monthlyDeduction > 0);
      assert.ok(deducted, 'the seed has an employee with a deduction');
      await ui.openTab('Salary & Deductions');
      const tab = page.getByRole('region', { name: 'Salary & Deductions' });
      await tab.getByLabel('Search').fill(deducted.email);
      const row = tab.getByRole('row', { name: new RegExp(deducted.name) });
      await row.getByText('Deducted').waitFor();
      await row.getByText(`\u2212 LKR ${number.format(deducted.monthlyDeduction)}`).waitFor();
      await row.getByText(`LKR ${number.format(fromCents(cents(deducted.salary) - cents(deducted.monthlyDeduction)))}`).waitFor();
      const totals = tab.getByRole('row', { name: /TOTAL/ });
      await totals.getByText(`LKR ${number.format(deducted.salary)}`).waitFor();
      await tab.getByLabel('Search').fill('nobody-matches-this');
      await tab.getByText('No Matching Salary Data').waitFor();
      await tab.getByText('Gross Payroll').waitFor();
      assert.equal(await tab.getByText('LKR 0', { exact: true }).count(), 3);
    } finally {
      await ui.close();
    }
  });

  it('adds and subtracts amounts with cents without binary noise', async () => {
    const ui = await openHrConsole(browser, backend);
    const { page } = ui;
    try {
      const records = await directoryOf(ui);
      assert.ok(records.filter((e) => !Number.isInteger(e.monthlyDeduction)).length >= 2, 'the seed has deductions with cents');
      const number = new Intl.NumberFormat('en-US', { maximumFractionDigits: 2 });
      const salaries = records.reduce((sum, e) => sum + cents(e.salary), 0);
      const deductions = records.reduce((sum, e) => sum + cents(e.monthlyDeduction), 0);
      await ui.openTab('Salary & Deductions');
      const tab = page.getByRole('region', { name: 'Salary & Deductions' });
      const totals = tab.getByRole('row', { name: /TOTAL/ });
      const cells = await totals.getByRole('cell').allTextContents();
      assert.deepEqual(cells.slice(1, 5), [
        `LKR ${number.format(fromCents(salaries))}`,
        '',
        `\u2212 LKR ${number.format(fromCents(deductions))}`,
        `LKR ${number.format(fromCents(salaries - deductions))}`,
      ]);
      for (const someone of records.filter((e) => !Number.isInteger(e.monthlyDeduction))) {
        const row = tab.getByRole('row', { name: new RegExp(someone.name) }).first();
        const net = await row.getByRole('cell').nth(4).textContent();
        assert.equal(net, `LKR ${number.format(fromCents(cents(someone.salary) - cents(someone.monthlyDeduction)))}`, someone.name);
      }
    } finally {
      await ui.close();
    }
  });
});
