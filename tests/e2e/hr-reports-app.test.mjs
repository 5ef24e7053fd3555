// The saved-report road in the real program under Xvfb, driven through WebKitWebDriver: an HR
// user signs in, opens Reports and saves both reports; the PDFs land in the Downloads folder of
// the program's user (a temporary folder named by the XDG user directories) and their text
// shows the employees and the figures the fake backend served. On a new account, whose user
// directories name no Downloads folder, the report goes to ~/Downloads, made for it.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { launchApp } from './lib/app.mjs';
import { clickButton, pageText } from './lib/employee-app.mjs';
import { openReportsTab, reportHome, shownAfter, signInHr, startHrProgram } from './lib/hr-app.mjs';
import { startBackend } from '../fakes/backend.mjs';

const hours = (seconds) => `${Math.floor(Math.max(0, seconds) / 3600)}h ${String(Math.floor((Math.max(0, seconds) % 3600) / 60)).padStart(2, '0')}m`;
const shortName = (name) => name.split(/\s+/).filter(Boolean).slice(-2).join(' ').toUpperCase();

const pdfText = (file) => execFileSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' });

describe('the saved-report road in the real program', { skip: !process.env.VZ_APP_BINARY && 'VZ_APP_BINARY is not set' }, () => {
  let backend;
  let app;
  let place;
  before(async () => {
    backend = await startBackend({ port: 8000 });
    place = reportHome('vz-reports-');
    app = await launchApp({ env: place.env });
  });
  after(async () => {
    await app?.close();
    await backend?.close();
    if (place) rmSync(place.home, { recursive: true, force: true });
  });

  it('saves both reports into Downloads with the served employees and figures', async () => {
    // Today's open sessions grow with the fake's clock: held still, the history the report was
    // made from and the one this test reads after it are the same, however long the save takes.
    const servedAt = Date.now();
    backend.state.now = () => servedAt;
    await signInHr(app);
    await openReportsTab(app);

    await clickButton(app, 'Configure Progress Report');
    await app.waitFor(pageText('Download HR Report'));
    await clickButton(app, 'This Month');
    await clickButton(app, 'Create PDF Report');
    await app.waitFor(pageText('PDF report saved to '), 30_000);
    const progressPath = await shownAfter(app, 'PDF report saved to ');
    const month = new Intl.DateTimeFormat('en-CA', { timeZone: 'Asia/Colombo', year: 'numeric', month: '2-digit' }).format(new Date());
    assert.equal(progressPath, join(place.downloads, `veraro-zuzova-employee-progress-${month}.pdf`));
    assert.ok(existsSync(progressPath));

    // The figures of two employees who worked this month, from the fake's own history rows.
    const progress = pdfText(progressPath);
    const token = backend.state.issueToken('hr2@veraro.test');
    const [start, end] = [`${month}-01`, backend.state.historyKeys().at(-1)];
    const worked = [];
    for (const employee of backend.state.org.employees) {
      const reply = await fetch(`${backend.url}/attendance/history?employee_id=${employee.id}&period=month&start_date=${start}&end_date=${end}`, {
        headers: { authorization: `Bearer ${token}` },
      });
      const seconds = (await reply.json()).reduce((sum, row) => sum + row.worked_seconds, 0);
      if (seconds > 0) worked.push({ employee, seconds });
    }
    assert.ok(worked.length >= 2, 'the seeded month has work in it');
    // Each row: the short name on one line, then the id, role and figures.
    const lines = progress.split('\n');
    for (const { employee, seconds } of worked.slice(0, 3)) {
      const row = lines.findIndex((l) => new RegExp(`^\\s*#${employee.id}\\s`).test(l));
      assert.ok(row > 0, `a row for ${employee.name}`);
      assert.ok(lines[row - 1].includes(shortName(employee.name)), `the name of ${employee.name}`);
      assert.ok(lines[row].includes(hours(seconds)), `the worked time of ${employee.name}: ${lines[row]}`);
    }
    await clickButton(app, 'Generate Employee Details PDF');
    await app.waitFor(pageText('Employee details PDF saved to '), 30_000);
    const detailsPath = await shownAfter(app, 'Employee details PDF saved to ');
    assert.equal(detailsPath, join(place.downloads, 'veraro-zuzova-employee-details-all-employees.pdf'));
    const details = pdfText(detailsPath);
    assert.match(details, new RegExp(`All employees \\(${backend.state.org.employees.length}\\)`));
    const someone = backend.state.org.employees.at(-1);
    assert.ok(details.includes(someone.email), `the details of ${someone.name}`);
    assert.ok(details.includes(`LKR ${someone.salary.toLocaleString('en-US')}`));
  });
});

// A new account: no user-dirs.dirs names a Downloads folder, and ~/Downloads does not exist yet.
describe('a report saved in a home without user directories', { skip: !process.env.VZ_APP_BINARY && 'VZ_APP_BINARY is not set' }, () => {
  let run;
  before(async () => {
    run = await startHrProgram('vz-new-account-', { userDirs: false });
  });
  after(() => run?.close());

  it('lands in ~/Downloads, made for it', async () => {
    const { app, backend, place } = run;
    assert.ok(!existsSync(place.downloads));
    await signInHr(app);
    await openReportsTab(app);
    await clickButton(app, 'Generate Employee Details PDF');
    await app.waitFor(pageText('Employee details PDF saved to '), 30_000);
    const saved = await shownAfter(app, 'Employee details PDF saved to ');
    assert.equal(saved, join(place.home, 'Downloads', 'veraro-zuzova-employee-details-all-employees.pdf'));
    assert.ok(pdfText(saved).includes(backend.state.org.employees[0].email));
    assert.deepEqual(readdirSync(place.downloads), ['veraro-zuzova-employee-details-all-employees.pdf']);
  });
});

// A backend that cuts a name in the middle of an emoji sends a lone surrogate (JSON's \ud83d
// escape), which the page's JSON reading accepts as it is.
describe('a report with a name cut in the middle of an emoji', { skip: !process.env.VZ_APP_BINARY && 'VZ_APP_BINARY is not set' }, () => {
  let run;
  before(async () => {
    run = await startHrProgram('vz-lone-surrogate-');
  });
  after(() => run?.close());

  it('is saved', async () => {
    const { app, backend } = run;
    const amal = backend.state.org.employees[0];
    amal.name = 'Amal \ud83d';
    backend.state.orgChanged();
    await signInHr(app);
    await openReportsTab(app);
    await clickButton(app, 'Generate Employee Details PDF');
    await app.waitFor(`document.body.innerText.includes('Employee details PDF saved to ') || /invalid IPC message/.test(document.body.innerText)`, 30_000);
    const saved = await shownAfter(app, 'Employee details PDF saved to ');
    if (!saved) assert.fail(`not saved; the page shows: ${await app.execute('return document.body.innerText.slice(0, 800);')}`);
    const text = pdfText(saved);
    assert.ok(text.includes(amal.email), `the details of ${amal.email}`);
    assert.match(text, /Amal/i);
  });
});
