// The HR console in the real program under Xvfb, driven through WebKitWebDriver: an HR user
// signs in and decides a leave range; every day of it is stored.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchApp } from './lib/app.mjs';
import { pageText } from './lib/employee-app.mjs';
import { openHrTab, reportHome, signInHr } from './lib/hr-app.mjs';
import { startBackend } from '../fakes/backend.mjs';

const dayKey = (ms) => new Intl.DateTimeFormat('en-CA', { timeZone: 'Asia/Colombo' }).format(new Date(ms));

describe('the HR console in the real program', { skip: !process.env.VZ_APP_BINARY && 'VZ_APP_BINARY is not set' }, () => {
  let backend;
  let app;
  before(async () => {
    backend = await startBackend({ port: 8000 });
    app = await launchApp({ env: reportHome('vz-hr-app-').env });
  });
  after(async () => {
    await app?.close();
    await backend?.close();
  });

  it('approves a leave range as a whole', async () => {
    const employee = backend.state.org.employees.find((e) => e.works && e.account_role === 'employee');
    const days = [10, 11, 12].map((n) => dayKey(Date.now() + n * 86400000));
    const filed = days.map((date) => backend.state.addLeaveRequest(employee.email, { type: 'Annual', date, reason: 'Family trip', request_group_id: 'trip' }));
    await signInHr(app);
    const row = `${employee.name} ${days[0]} to ${days[2]}`;
    await openHrTab(app, 'Leave Management', pageText('Leave Balances'));
    // The table row of the range, found by its accessible name.
    const rowOf = `[...document.querySelectorAll('tr')].find((tr) => tr.getAttribute('aria-label') === ${JSON.stringify(row)})`;
    await app.waitFor(`!!${rowOf}`, 20_000);
    await app.execute(`[...${rowOf}.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Approve').click();`);
    await app.waitFor(`(() => { const tr = ${rowOf}; return !!tr && tr.textContent.includes('Approved') && !tr.querySelector('button'); })()`, 20_000);
    assert.deepEqual(filed.map((r) => backend.state.leave.find(r.id).status), ['Approved', 'Approved', 'Approved']);
  });
});
