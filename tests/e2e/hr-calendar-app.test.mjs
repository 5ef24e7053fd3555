// The holiday calendar in the real program under Xvfb, driven through WebKitWebDriver: HR marks a
// built-in public holiday as office leave, and deletes a company item through WebKitGTK's own
// confirmation dialog, answered through the driver: first "Cancel", then "OK".
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { clickRowButtonLater, headingText, openHrTab, rowWith, signInHr, startHrProgram, textShown } from './lib/hr-app.mjs';
import { waitUntil } from './lib/browser.mjs';

const rowButtonReads = (text, label) =>
  `(${rowWith(text)})?.querySelector('.hr-cal-switch')?.textContent.startsWith(${JSON.stringify(label)})`;

describe('the holiday calendar in the real program', { skip: !process.env.VZ_APP_BINARY && 'VZ_APP_BINARY is not set' }, () => {
  let run;
  let backend;
  let app;
  before(async () => {
    run = await startHrProgram('vz-hr-calendar-');
    ({ backend, app } = run);
    await signInHr(app);
    await openHrTab(app, 'Holiday Calendar', headingText('Calendar Items'));
  });
  after(() => run?.close());

  it('stores office leave for a built-in holiday', async () => {
    // Independence Day is built in and not stored on the backend: a working day.
    await app.waitFor(rowButtonReads('Independence Day', 'Working Day'));
    await clickRowButtonLater(app, 'Independence Day', 'Working Day');
    await app.waitFor(rowButtonReads('Independence Day', 'Office Leave'));
    // The switch shows the change at once; its request may reach the backend a moment later.
    const posts = () => backend.requests().filter((r) => r.method === 'POST' && r.path === '/holidays');
    await waitUntil(() => posts().length > 0, 'the office leave stored');
    assert.equal(posts().length, 1);
    assert.deepEqual(posts()[0].body, { date: '2026-02-04', name: 'Independence Day', description: '', type: 'Mercantile', office_leave: true });
    const stored = backend.state.holidays.find((h) => h.date === '2026-02-04');
    assert.equal(stored?.office_leave, true);
  });

  it('deletes a company item only when the confirmation is accepted', async () => {
    const question = 'Are you sure you want to delete this calendar item?';
    const townHall = () => backend.state.holidays.some((h) => h.name === 'Town hall');
    assert.ok(townHall());

    await clickRowButtonLater(app, 'Town hall', 'Delete');
    assert.equal(await app.waitForAlert(), question);
    await app.dismissAlert();
    assert.ok(await app.execute(`return Boolean(${rowWith('Town hall')});`), 'the row stays');

    await clickRowButtonLater(app, 'Town hall', 'Delete');
    assert.equal(await app.waitForAlert(), question);
    await app.acceptAlert();
    await app.waitFor(`${textShown('Holiday deleted successfully.')} && !(${rowWith('Town hall')})`);
    assert.equal(townHall(), false);
    // One deletion in all: the dismissed question sent nothing.
    const deletes = backend.requests().filter((r) => r.method === 'DELETE' && r.path.startsWith('/holidays/'));
    assert.deepEqual(deletes.map((r) => r.path), ['/holidays/3']);
  });
});
