// Every screen and dialog of the UI, in dark and in light mode, checked by axe-core against the
// WCAG 2.0 and 2.1 A and AA rules in Chromium against the fake backend: the terms and sign-in
// screens, the employee console's seven tabs, the HR console's twelve and the biometric module's
// six views, each with its dialogs. One page walks them all in one theme, signing in as an
// employee and then as HR; each theme's walk is a test file of its own (accessibility-dark and
// accessibility-light), so the two run side by side. VZ_AXE_SCREENSHOTS=DIR keeps a picture of
// every screen checked.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { startBackend } from '../../fakes/backend.mjs';
import { seedData, startTerminalServer } from '../../fakes/terminal-server.mjs';
import { launchBrowser, openUi, signIn } from './browser.mjs';
import { biometricHost } from './biometric.mjs';
import { axeWalk } from './axe-walk.mjs';

// 12:00 on a Wednesday in Colombo: sessions are running and the day has history.
const clock = new Date('2026-12-16T06:30:00Z');

function walkHost(terminal) {
  const host = biometricHost(terminal);
  Object.assign(host.handlers, {
    get_active_window_info: () => ['Code', 'main.cpp - veraro'],
    get_idle_time: () => 0,
    get_device_hwid: () => 'a'.repeat(64),
    start_tracking: () => null,
    stop_tracking: () => null,
    start_screenshot_loop: () => null,
    stop_screenshot_loop: () => null,
  });
  return host;
}

// The walk in `theme` ('dark' or 'light') as a test of its own.
export function describeWalk(theme) {
  describe(`accessibility of every screen in ${theme} mode`, () => {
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

    it(`passes the WCAG A and AA rules in ${theme} mode`, async () => {
      backend.reset();
      backend.state.now = () => clock.getTime();
      // The day's punches on the terminal, neither employee punched out yet: E001 (the walk's
      // employee, whose desktop tracking stops before HR looks, which raises the tracking alert)
      // back from lunch, E002 in since the morning.
      for (const [code, time] of [['E001', '08:01'], ['E002', '08:15'], ['E001', '12:00'], ['E001', '12:30']]) {
        backend.state.addBiometricPunch({ emp_code: code, punch_time: `2026-12-16T${time}:00+05:30` });
      }
      const host = walkHost(terminal);
      const ui = await openUi(browser, backend.url, { host, clock, storage: {} });
      const { page } = ui;
      // The day is fixed, but time runs: axe-core waits on the page's timers.
      await page.clock.resume();
      const walk = axeWalk(page, { label: theme, shotsDir: process.env.VZ_AXE_SCREENSHOTS });
      const light = theme === 'light';
      const shown = (locator) => locator.first().waitFor();
      const dialog = (name) => page.getByRole('dialog', { name });
      const closeDialog = async (name) => {
        await dialog(name).getByRole('button', { name: /^(Close|Close dialog|Cancel|Done)$/ }).first().click();
        await dialog(name).waitFor({ state: 'detached' });
      };
      try {
        await page.getByRole('heading', { name: 'Terms of Use and Monitoring Notice' }).waitFor();
        await walk.check('terms');
        await page.getByRole('button', { name: 'I Accept' }).click();

        // Sign-in screen.
        await shown(page.getByRole('heading', { name: 'System Authentication' }));
        if (light) await page.getByRole('button', { name: 'Switch to Light Mode' }).click();
        await walk.check('sign-in, Employee Hub');
        await page.getByRole('button', { name: '🛡️ HR Management' }).click();
        await walk.check('sign-in, HR Management');
        await signIn(page, { email: 'employee@veraro.test', password: 'wrong', side: 'employee' });
        await shown(page.getByRole('alert'));
        await walk.check('sign-in, refused');

        // Employee console.
        await signIn(page, { email: 'employee@veraro.test', side: 'employee' });
        await shown(page.getByRole('heading', { name: /^Welcome back, / }));
        if (light) await page.getByRole('button', { name: 'Switch to light mode' }).click();
        await shown(page.getByRole('button', { name: 'Start Tracking' }).and(page.locator(':enabled')));
        const tabs = page.getByRole('tablist', { name: 'Console tabs' });
        const employeeTab = async (name) => {
          await tabs.getByRole('tab', { name, exact: true }).click();
          await tabs.getByRole('tab', { name, exact: true, selected: true }).waitFor();
        };
        // A screenshot announced by the host while tracking, for the feed and its preview.
        await page.getByRole('button', { name: 'Start Tracking' }).click();
        await shown(page.getByRole('button', { name: 'Stop Tracking' }));
        const shot = `${backend.url}/uploads/walk.svg`;
        backend.state.uploads.set('walk.svg', { type: 'image/svg+xml', bytes: Buffer.from('<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30"/>') });
        await ui.emit('screenshot-captured', { app: 'Code', clicks: 0, cloudinary_url: shot, keys: 0, path: shot, timestamp: Date.now() });
        await shown(page.getByRole('img', { name: 'Screenshot thumbnail' }));
        await walk.check('employee console, Screenshots');
        await page.getByRole('button', { name: /^Screenshot .* Code$/ }).click();
        await shown(page.getByRole('img', { name: 'Screenshot preview' }));
        await walk.check('employee console, screenshot preview');
        await page.keyboard.press('Escape');
        await page.getByRole('img', { name: 'Screenshot preview' }).waitFor({ state: 'detached' });
        for (const tab of ['App Activity', 'Analytics']) {
          await employeeTab(tab);
          await walk.check(`employee console, ${tab}`);
        }
        await employeeTab('Attendance');
        await shown(page.getByRole('heading', { name: 'My Attendance' }));
        await walk.check('employee console, Attendance');
        await page.getByRole('button', { name: 'Previous attendance day' }).click();
        await walk.check('employee console, Attendance of yesterday');
        await employeeTab('Leave');
        await walk.check('employee console, Leave: My Leaves');
        await page.getByRole('button', { name: '+ Request Leave' }).click();
        await walk.check('employee console, Request Leave');
        await dialog('Request Leave').getByRole('button', { name: 'Submit Request' }).click();
        await shown(dialog('Request Leave').getByText('Please provide a date and select a leave reason.'));
        await dialog('Request Leave').getByRole('button', { name: 'From' }).click();
        await walk.check('employee console, Request Leave with its error and date popup');
        await page.keyboard.press('Escape');
        await closeDialog('Request Leave');
        await page.getByRole('tab', { name: 'Office Leaves' }).click();
        await walk.check('employee console, Leave: Office Leaves');
        await employeeTab('Company Calendar');
        await walk.check('employee console, Company Calendar');
        await employeeTab('Manual Hours');
        await walk.check('employee console, Manual Hours');
        await page.getByRole('button', { name: '+ Log Hours' }).click();
        await dialog('Log Manual Hours').getByRole('button', { name: 'Start Time *', exact: true }).click();
        await walk.check('employee console, Log Manual Hours with its time picker');
        await dialog('Log Manual Hours').getByRole('button', { name: 'Date' }).click();
        await walk.check('employee console, Log Manual Hours with its date popup');
        await closeDialog('Log Manual Hours');
        await page.getByRole('button', { name: 'Dispatch Support Ticket' }).click();
        await dialog('Dispatch Support Ticket').getByRole('button', { name: 'Submit Ticket' }).click();
        await walk.check('employee console, Dispatch Support Ticket');
        await closeDialog('Dispatch Support Ticket');
        await page.getByRole('button', { name: /unread notifications$/ }).click();
        await walk.check('employee console, notifications');
        await page.getByRole('button', { name: /unread notifications$/ }).click();
        await page.getByRole('button', { name: 'Profile menu' }).click();
        await walk.check('employee console, profile menu');
        await page.getByRole('menuitem', { name: 'Settings' }).click();
        await shown(dialog('Edit Profile'));
        await walk.check('employee console, Edit Profile');
        await closeDialog('Edit Profile');
        await page.getByRole('button', { name: 'Stop Tracking' }).click();
        await shown(page.getByRole('button', { name: 'Start Tracking' }));
        await page.getByRole('button', { name: 'Profile menu' }).click();
        await page.getByRole('menuitem', { name: 'Logout' }).click();

        // HR console, as the designated HR account.
        await signIn(page, { email: 'hr@veraro.test', side: 'hr' });
        const hrTab = async (name) => {
          await page.getByRole('tab', { name, exact: true }).click();
          await page.getByRole('tab', { name, exact: true, selected: true }).waitFor();
          await page.getByRole('status', { name: 'Loading' }).waitFor({ state: 'detached' });
        };
        await shown(page.getByRole('tab', { name: 'Overview', selected: true }));
        if (light) await page.getByRole('button', { name: 'Switch to light mode' }).click();
        await walk.check('HR console, Overview');
        await page.getByRole('button', { name: /unread notifications$/ }).click();
        await walk.check('HR console, notifications');
        await page.getByRole('button', { name: /unread notifications$/ }).click();
        await page.getByRole('button', { name: '+ Add Developer' }).click();
        await dialog('Add Developer').getByRole('button', { name: 'Add Developer' }).click();
        await walk.check('HR console, Add Developer with its field errors');
        await closeDialog('Add Developer');
        await page.getByRole('button', { name: 'Assign HR User' }).click();
        await walk.check('HR console, Assign HR User');
        await closeDialog('Assign HR User');

        await hrTab('Employees');
        await page.getByRole('button', { name: 'More' }).first().click();
        await walk.check('HR console, Employees');
        await page.getByRole('button', { name: /^Edit professional details of / }).first().click();
        await walk.check('HR console, Edit Employee');
        await closeDialog('Edit Employee');
        await page.getByRole('button', { name: 'Reset Device' }).first().click();
        await walk.check('HR console, Reset Registered Device');
        await closeDialog('Reset Registered Device');

        await hrTab('Workforce Intelligence');
        await walk.check('HR console, Workforce Intelligence');
        await page.getByRole('button', { name: /^\d{1,2} \w{3} \d{4}$/ }).first().click();
        await walk.check('HR console, Workforce Intelligence date popup');
        await page.keyboard.press('Escape');

        // An entry HR made itself, for the delete confirmation.
        backend.state.addManualHours('second@veraro.test', {
          date: '2026-12-15', start_time: '09:00', end_time: '10:30', hours: 1.5, reason: 'Quarterly planning',
          status: 'Approved', entry_source: 'hr', created_by_name: 'Designated HR',
        });
        await hrTab('Attendance');
        await walk.check('HR console, Attendance');
        await page.getByRole('button', { name: 'Select Employee' }).click();
        await walk.check('HR console, Attendance employee picker');
        await page.getByRole('list', { name: 'Employees' }).getByRole('button').nth(1).click();
        await walk.check('HR console, Attendance of an employee');
        await page.getByRole('button', { name: '+ Manual Log Hours' }).click();
        await walk.check('HR console, Manual Log Hours');
        await closeDialog('Manual Log Hours');
        await page.getByRole('region', { name: 'Manual Hours & Requests' }).getByRole('button', { name: 'Reject' }).first().click();
        await walk.check('HR console, Reject Manual Hours');
        await closeDialog('Reject Manual Hours');
        await page.getByRole('region', { name: 'Manual Hours & Requests' }).getByRole('listitem').filter({ hasText: 'Quarterly planning' })
          .getByRole('button', { name: 'Delete' }).click();
        await walk.check('HR console, Delete Manual Hours');
        await closeDialog('Delete Manual Hours?');

        await hrTab('Screenshots');
        await walk.check('HR console, Screenshot Library');
        await page.getByRole('list', { name: 'Screenshot library' }).getByRole('button').first().click();
        await shown(page.getByRole('list', { name: 'Screenshots' }).getByRole('listitem'));
        await walk.check('HR console, an employee\'s screenshots');
        await page.getByRole('button', { name: /^Open screenshot / }).first().click();
        await walk.check('HR console, screenshot preview');
        await page.getByRole('button', { name: 'Close preview' }).click();
        await page.getByRole('button', { name: 'Delete', exact: true }).first().click();
        await walk.check('HR console, Delete Screenshot');
        await closeDialog('Delete Screenshot');
        await page.getByRole('button', { name: /^Delete All \(/ }).click();
        await walk.check('HR console, Delete All Screenshots');
        await closeDialog('Delete All Screenshots');

        await hrTab('Leave Management');
        await walk.check('HR console, Leave Management');
        await page.getByRole('button', { name: '+ New Request' }).click();
        await dialog('New Leave Request').getByRole('button', { name: 'Submit Request' }).click();
        await walk.check('HR console, New Leave Request with its field errors');
        await closeDialog('New Leave Request');
        await page.getByRole('button', { name: 'Manage Leave Reasons' }).click();
        await shown(dialog('Manage Leave Reasons').getByRole('listitem'));
        await walk.check('HR console, Manage Leave Reasons');
        await closeDialog('Manage Leave Reasons');
        await page.getByRole('region', { name: 'Leave Requests' }).getByRole('button', { name: 'Reject' }).first().click();
        await dialog('Reject Leave Request').getByRole('button', { name: 'Reject Request' }).click();
        await walk.check('HR console, Reject Leave Request with its error');
        await dialog('Reject Leave Request').getByRole('textbox').fill('Overlaps the release');
        await dialog('Reject Leave Request').getByRole('button', { name: 'Reject Request' }).click();
        await dialog('Reject Leave Request').waitFor({ state: 'detached' });
        await page.getByRole('button', { name: 'View rejection details' }).first().click();
        await walk.check('HR console, Rejection Details');
        await closeDialog('Rejection Details');

        // A ticket long enough to be folded, with its "Show more".
        backend.state.support.tickets[0].description = Array.from({ length: 12 }, (_, i) => `Step ${i + 1} of what happened.`).join('\n');
        await hrTab('Support Tickets');
        await shown(page.getByRole('button', { name: 'Show more' }));
        await walk.check('HR console, Support Tickets');
        await hrTab('Salary & Deductions');
        await walk.check('HR console, Salary & Deductions');

        await hrTab('Reports');
        await walk.check('HR console, Reports');
        await page.getByRole('button', { name: 'Configure Progress Report' }).click();
        await walk.check('HR console, Download HR Report');
        await closeDialog('Download HR Report');

        await hrTab('Holiday Calendar');
        await walk.check('HR console, Holiday Calendar');
        await page.getByRole('button', { name: '+ Add Calendar Item' }).click();
        await walk.check('HR console, Add Calendar Item');
        await closeDialog('Add Calendar Item');
        await page.getByRole('button', { name: 'Edit', exact: true }).first().click();
        await walk.check('HR console, Edit Calendar Item');
        await closeDialog('Edit Calendar Item');

        await hrTab('Settings');
        await walk.check('HR console, Settings');

        // The biometric module: locked, then unlocked with the HR password and synchronised.
        terminal.reset();
        await hrTab('Biometric Attendance');
        await walk.check('biometric, Daily Summary locked');
        const view = async (name) => {
          await page.getByRole('tab', { name, exact: true }).click();
          await page.getByRole('tab', { name, exact: true, selected: true }).waitFor();
        };
        await view('Connection & Sync');
        await walk.check('biometric, Connection & Sync locked');
        await page.getByLabel('Current HR password').fill('Passw0rd!');
        await page.getByRole('button', { name: 'Authorize This Computer' }).click();
        await shown(page.getByText('Trusted · automatic'));
        await walk.check('biometric, Connection & Sync trusted');
        for (const name of ['Daily Summary', 'Raw Punches', 'Employee Mapping', 'Exceptions', 'Diagnostics']) {
          await view(name);
          await walk.check(`biometric, ${name}`);
        }
        await view('Daily Summary');
        await page.getByRole('button', { name: 'History' }).first().click();
        await walk.check('biometric, Punch History');
        await closeDialog('Punch History');
        await page.getByRole('button', { name: /activity tracking has stopped/ }).first().click();
        await shown(dialog('Tracking History'));
        await walk.check('biometric, Tracking History');
        await closeDialog('Tracking History');
        // A checkout set by hand, then the record's edit history.
        await page.getByRole('button', { name: 'Set checkout' }).first().click();
        await page.getByLabel('Checkout time').fill('17:30');
        await shown(page.getByLabel('Activity tracking sessions'));
        await walk.check('biometric, checkout correction');
        await page.getByRole('button', { name: 'Save', exact: true }).click();
        await page.getByRole('button', { name: /^HR manually adjusted this record/ }).first().click();
        await shown(dialog('Edit History').getByRole('heading', { name: 'Manual attendance adjustments' }));
        await walk.check('biometric, Edit History');
        await closeDialog('Edit History');

        assert.equal(walk.violations.length, 0, `${walk.violations.length} violations on ${new Set(walk.violations.map((v) => v.screen)).size} of ${walk.screens.length} screens:\n${walk.report()}`);
      } finally {
        await ui.close();
      }
    });
  });
}
