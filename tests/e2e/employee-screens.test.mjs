// The employee console's screens in the browser against the fake backend: the frame's mute
// setting, the screenshot feed, attendance with its manual-hours shortcut, leave, the calendar,
// the support ticket and the profile editor.
import { after, before, beforeEach, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, shownLogo, waitUntil } from './lib/browser.mjs';
import { openConsole, startTracking } from './lib/employee-console.mjs';
import { startBackend } from '../fakes/backend.mjs';

const employee = 'employee@veraro.test';

async function openManualHoursForm(page) {
  await page.getByRole('tab', { name: 'Manual Hours' }).click();
  await page.getByRole('button', { name: '+ Log Hours' }).click();
  return page.getByRole('dialog', { name: 'Log Manual Hours' });
}

// Chooses a picture of `bytes` zero bytes made in the page: sending megabytes through the
// browser's protocol can take longer than an action may on a busy machine.
async function chooseBlankPicture(input, name, bytes) {
  await input.evaluate(
    (element, [fileName, size]) => {
      const chosen = new DataTransfer();
      chosen.items.add(new File([new Uint8Array(size)], fileName, { type: 'image/png' }));
      element.files = chosen.files;
      element.dispatchEvent(new Event('change', { bubbles: true }));
    },
    [name, bytes],
  );
}

async function openProfileEditor(page) {
  await page.getByRole('button', { name: 'Profile menu' }).click();
  await page.getByRole('menuitem', { name: 'Settings' }).click();
  return page.getByRole('dialog', { name: 'Edit Profile' });
}

describe('employee console: screens', () => {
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

  it('starts unmuted, stores the mute setting and labels the button by it; the logo at its shown size', async () => {
    const ui = await openConsole(browser, backend);
    try {
      const logo = await shownLogo(ui.page);
      assert.equal(logo.picture, logo.shown);
      const stored = () => ui.page.evaluate(() => localStorage.getItem('veraroZuzovaMuted'));
      assert.equal(await stored(), 'false');
      await ui.page.getByRole('button', { name: 'Mute screenshot sound' }).click();
      const unmute = ui.page.getByRole('button', { name: 'Unmute screenshot sound' });
      assert.equal(await unmute.getAttribute('aria-pressed'), 'true');
      assert.equal(await stored(), 'true');
    } finally {
      await ui.close();
    }
  });

  it('shows an announced screenshot once, registers it under the session and previews it', async () => {
    const ui = await openConsole(browser, backend);
    try {
      await startTracking(ui);
      const url = `${backend.url}/uploads/shot-1.png`;
      backend.state.uploads.set('shot-1.png', { type: 'image/svg+xml', bytes: Buffer.from('<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30"/>') });
      const payload = { app: 'Slack', clicks: 4, cloudinary_url: ` ${url} `, keys: 9, path: url, timestamp: Date.now() };
      await ui.emit('screenshot-captured', payload);
      await ui.emit('screenshot-captured', payload);
      await ui.waitForRequests('POST', '/tracking/screenshot');
      await ui.page.getByRole('img', { name: 'Screenshot thumbnail' }).waitFor();
      assert.equal(await ui.page.getByRole('img', { name: 'Screenshot thumbnail' }).count(), 1);
      assert.equal(await ui.page.getByLabel('Screenshots Captured').getByText('1', { exact: true }).isVisible(), true);
      assert.deepEqual(ui.requests('POST', '/tracking/screenshot').map((r) => r.body), [
        { session_id: backend.state.tracking.sessions[0].id, image_path: url, thumbnail_path: null },
      ]);
      await ui.page.getByRole('button', { name: /^Screenshot .* Slack$/ }).click();
      await ui.page.getByRole('img', { name: 'Screenshot preview' }).waitFor();
      await ui.page.keyboard.press('Escape');
      await waitUntil(async () => (await ui.page.getByRole('img', { name: 'Screenshot preview' }).count()) === 0, 'the preview to close');
    } finally {
      await ui.close();
    }
  });

  it('offers manual hours for a past absent day and sends a request that runs past midnight', async () => {
    const ui = await openConsole(browser, backend);
    try {
      const { page } = ui;
      await page.getByRole('tab', { name: 'Attendance' }).click();
      await page.getByRole('heading', { name: 'My Attendance' }).waitFor();
      assert.equal(await page.getByRole('button', { name: 'Next attendance day' }).isDisabled(), true);
      assert.equal(await page.getByRole('button', { name: 'Request Manual Hours' }).count(), 0);
      await page.getByRole('button', { name: 'Previous attendance day' }).click();
      await page.getByLabel('Status').getByText('Absent').waitFor();
      assert.deepEqual(ui.requests('GET', '/attendance/me/day').at(-1).query, { date_value: '2026-07-12' });
      await page.getByRole('button', { name: 'Request Manual Hours' }).click();
      const dialog = page.getByRole('dialog', { name: 'Log Manual Hours' });
      await dialog.waitFor();
      assert.equal(await page.getByRole('tab', { name: 'Manual Hours' }).getAttribute('aria-selected'), 'true');
      await dialog.getByRole('button', { name: 'Start Time *', exact: true }).click();
      await dialog.getByRole('button', { name: '10', exact: true }).click();
      await dialog.getByRole('button', { name: '00', exact: true }).click();
      await dialog.getByRole('button', { name: 'PM', exact: true }).click();
      await dialog.getByRole('button', { name: 'End Time *', exact: true }).click();
      await dialog.getByRole('group', { name: 'End Time * picker' }).getByRole('button', { name: '02', exact: true }).first().click();
      await dialog.getByRole('group', { name: 'End Time * picker' }).getByRole('button', { name: 'AM', exact: true }).click();
      await page.keyboard.press('Escape');
      await dialog.getByText('Calculated hours: 4.00 hrs').waitFor();
      await dialog.getByPlaceholder('Reason for extra hours').fill('  Release night ');
      await dialog.getByRole('button', { name: 'Submit Request' }).click();
      await dialog.getByText('✓ Manual hours request submitted successfully!').waitFor();
      assert.deepEqual(ui.requests('POST', '/hours/manual-requests')[0].body, {
        date: '2026-07-12',
        start_time: '22:00',
        end_time: '02:00',
        hours: 4,
        reason: 'Release night',
      });
      await ui.advance(1500, 500);
      await waitUntil(async () => (await dialog.count()) === 0, 'the form to close');
      await page.getByText('1 Pending').waitFor();
    } finally {
      await ui.close();
    }
  });

  it('offers only past days in the popup and refuses equal start and end times', async () => {
    const ui = await openConsole(browser, backend);
    try {
      const { page } = ui;
      const dialog = await openManualHoursForm(page);
      await dialog.getByRole('button', { name: 'Date' }).click();
      assert.equal(await dialog.getByRole('button', { name: '2026-07-13' }).isDisabled(), true);
      assert.equal(await dialog.getByRole('button', { name: '2026-07-12' }).isEnabled(), true);
      await dialog.getByRole('button', { name: '2026-07-12' }).click();
      await dialog.getByPlaceholder('Reason for extra hours').fill('Support call');
      await dialog.getByRole('button', { name: 'Start Time *', exact: true }).click();
      await dialog.getByRole('button', { name: '05', exact: true }).first().click();
      await dialog.getByRole('button', { name: 'End Time *', exact: true }).click();
      await dialog.getByRole('group', { name: 'End Time * picker' }).getByRole('button', { name: '05', exact: true }).first().click();
      await dialog.getByRole('group', { name: 'End Time * picker' }).getByRole('button', { name: 'AM', exact: true }).click();
      await page.keyboard.press('Escape');
      await dialog.getByRole('button', { name: 'Submit Request' }).click();
      await dialog.getByText('End time must be after start time.').waitFor();
      assert.equal(ui.requests('POST', '/hours/manual-requests').length, 0);
    } finally {
      await ui.close();
    }
  });

  it('draws every entry of a time picker inside its pop-up, the chosen hour in view', async () => {
    const ui = await openConsole(browser, backend);
    try {
      const { page } = ui;
      const dialog = await openManualHoursForm(page);
      await dialog.getByRole('button', { name: 'Start Time *', exact: true }).click();
      const picker = dialog.getByRole('group', { name: 'Start Time * picker' });
      // What of each entry is drawn: its box cut by every box that clips it, up to the pop-up.
      const drawn = () =>
        picker.evaluate((popup) => {
          const frame = popup.getBoundingClientRect();
          return [...popup.querySelectorAll('button')].map((button) => {
            let { top, bottom } = button.getBoundingClientRect();
            for (let box = button.parentElement; box && box !== popup; box = box.parentElement) {
              if (getComputedStyle(box).overflowY === 'visible') continue;
              const clip = box.getBoundingClientRect();
              top = Math.max(top, clip.top);
              bottom = Math.min(bottom, clip.bottom);
            }
            const shown = bottom > top;
            return { text: button.textContent, chosen: button.classList.contains('ec-chosen'), shown, inside: !shown || (top >= frame.top && bottom <= frame.bottom) };
          });
        });
      const entries = await drawn();
      assert.deepEqual(entries.filter((e) => !e.inside).map((e) => e.text), [], 'nothing drawn outside the pop-up');
      // 09:00 AM: the chosen hour, minute and period are shown as it opens.
      assert.deepEqual(entries.filter((e) => e.chosen).map((e) => [e.text, e.shown]), [['09', true], ['00', true], ['AM', true]]);
      await picker.getByRole('button', { name: '12', exact: true }).click();
      assert.equal(await dialog.getByRole('button', { name: 'Start Time *', exact: true }).textContent(), '12:00 AM 🕒');
      assert.deepEqual((await drawn()).filter((e) => !e.inside).map((e) => e.text), []);
    } finally {
      await ui.close();
    }
  });

  it('requests a three-day annual leave, shown as one range, and refuses a third short leave', async () => {
    backend.state.addLeaveRequest(employee, { type: 'Short Leave', date: '2026-07-02', status: 'Approved', hours: 1.5, reason: 'Bank' });
    backend.state.addLeaveRequest(employee, { type: 'Short Leave', date: '2026-07-08', status: 'Pending', hours: 1.5, reason: 'Doctor' });
    const ui = await openConsole(browser, backend);
    try {
      const { page } = ui;
      await page.getByRole('tab', { name: 'Leave' }).click();
      await page.getByRole('button', { name: '+ Request Leave' }).click();
      const dialog = page.getByRole('dialog', { name: 'Request Leave' });
      await dialog.getByRole('option', { name: 'Family event' }).waitFor({ state: 'attached' });
      assert.equal(await dialog.getByRole('option', { name: 'Doctor visit (Medical)' }).count(), 1);
      assert.equal(await dialog.getByRole('option', { name: 'Retired template' }).count(), 0);
      await dialog.getByRole('button', { name: 'From' }).click();
      await dialog.getByRole('button', { name: '2026-07-20' }).click();
      await dialog.getByRole('button', { name: '2026-07-22' }).click();
      await dialog.getByText('Selected 3 day(s). Available annual leave: 7.').waitFor();
      await dialog.getByLabel('Leave Reason *').selectOption({ label: 'Family event' });
      await dialog.getByRole('button', { name: 'Submit Request' }).click();
      await dialog.getByText('✓ Leave request submitted successfully!').waitFor();
      const [sent] = ui.requests('POST', '/leave/requests');
      assert.deepEqual(sent.body, {
        type: 'Annual',
        date: '2026-07-20',
        start_date: '2026-07-20',
        end_date: '2026-07-22',
        startDate: '2026-07-20',
        endDate: '2026-07-22',
        reason_template_id: '1',
        reason: 'Attending a family event',
      });
      await ui.advance(1500, 500);
      await page.getByText('Annual (3 days)').waitFor();
      await page.getByText('2026-07-20 to 2026-07-22').waitFor();

      await page.getByRole('button', { name: '+ Request Leave' }).click();
      await dialog.getByLabel('Leave Type *').selectOption('Short Leave');
      await dialog.getByText('Monthly allowance: 2 short leaves.').waitFor();
      await dialog.getByLabel('Leave Reason *').selectOption('other');
      await dialog.getByPlaceholder('Explain your reason for leave').fill('Parent meeting');
      await dialog.getByRole('button', { name: 'Submit Request' }).click();
      await dialog.getByText('You have already used your 2 short leave requests for this month.').waitFor();
      assert.equal(ui.requests('POST', '/leave/requests').length, 1);
    } finally {
      await ui.close();
    }
  });

  it('shows the company calendar with office leaves, and the office-leave list by month', async () => {
    backend.state.holidays = [
      { id: 1, date: '2026-07-21', name: 'Esala Poya', type: 'Public', category: 'Holiday', office_leave: true },
      { id: 2, date: '2026-07-21', name: ' esala poya', type: 'Public', category: 'holiday', office_leave: false },
      { id: 3, date: '2026-07-21', name: 'Blood drive', category: 'Upcoming event' },
      { id: 4, date: '2026-07-21', name: 'Policy update', category: 'Notice' },
      { id: 5, date: '2026-08-14', name: 'Founders day', type: 'Company', category: 'Holiday', officeLeave: true },
    ];
    const ui = await openConsole(browser, backend);
    try {
      const { page } = ui;
      await page.getByRole('tab', { name: 'Company Calendar' }).click();
      const day = page.getByRole('button', { name: '2026-07-21' });
      await day.getByText('Office Leave - Esala Poya').waitFor();
      await day.getByText('+1 more').waitFor();
      assert.equal(await page.getByLabel('Tab count').textContent(), '3');
      await day.click();
      const panel = page.getByLabel('Selected Date');
      await panel.getByText('Tuesday, 21 July 2026').waitFor();
      assert.equal(await panel.getByText('Scheduled').count(), 2);
      await page.getByRole('button', { name: /^August >$/ }).click();
      assert.equal(await page.getByLabel('Tab count').textContent(), '1');

      await page.getByRole('tab', { name: 'Leave' }).click();
      await page.getByRole('tab', { name: 'Office Leaves' }).click();
      await page.getByLabel('Next Leave').waitFor();
      await page.getByText('Esala Poya').waitFor();
      await page.getByRole('button', { name: 'Next Month' }).click();
      await page.getByText('Founders day').waitFor();
      assert.equal(await page.getByText('Esala Poya').count(), 0);
    } finally {
      await ui.close();
    }
  });

  it('sends a support ticket and shows a refusal’s body as it came', async () => {
    const ui = await openConsole(browser, backend);
    try {
      const { page } = ui;
      await page.getByRole('button', { name: 'Dispatch Support Ticket' }).click();
      const dialog = page.getByRole('dialog', { name: 'Dispatch Support Ticket' });
      await dialog.getByPlaceholder('Brief summary').fill('   ');
      await dialog.getByPlaceholder('Details...').fill('The timer froze');
      await dialog.getByRole('button', { name: 'Submit Ticket' }).click();
      await dialog.getByText('Subject and description are required.').waitFor();
      assert.equal(ui.requests('POST', '/support/ticket').length, 0);
      await dialog.getByPlaceholder('Brief summary').fill('Timer');
      await dialog.getByRole('button', { name: 'HIGH' }).click();
      backend.fail({ method: 'POST', path: '/support/ticket', status: 503, body: { detail: 'Queue closed' }, times: 1 });
      await dialog.getByRole('button', { name: 'Submit Ticket' }).click();
      await dialog.getByText('{"detail":"Queue closed"}').waitFor();
      await dialog.getByRole('button', { name: 'Submit Ticket' }).click();
      await dialog.getByText('✓ Ticket submitted successfully!').waitFor();
      assert.deepEqual(backend.state.support.tickets.filter((t) => t.subject === 'Timer').map((t) => [t.subject, t.description, t.priority]), [['Timer', 'The timer froze', 'high']]);
    } finally {
      await ui.close();
    }
  });

  it('shows the chart\'s figures from the keyboard and keeps its period when the Analytics tab is shown again', async () => {
    const ui = await openConsole(browser, backend);
    try {
      const { page } = ui;
      const periods = () => ui.requests('GET', '/analytics/worked-hours').map((r) => r.query.period);
      const month = page.getByRole('button', { name: 'MONTH', exact: true });
      await page.getByRole('tab', { name: 'Analytics' }).click();
      await waitUntil(() => periods().length === 1, 'the week chart');
      const chart = page.getByRole('group', { name: 'Worked hours chart' });
      // The chart is drawn empty before its load starts: it is focused once the week's days show.
      await chart.getByText('Mon', { exact: true }).waitFor();
      await chart.focus();
      await page.keyboard.press('ArrowRight');
      assert.match(await chart.getByRole('status').getByRole('listitem').textContent(), /^Worked : \d+(\.\d+)? hours$/);
      await month.click();
      await waitUntil(() => periods().length === 2, 'the month chart');
      await page.getByRole('tab', { name: 'Attendance' }).click();
      await page.getByRole('tab', { name: 'Analytics' }).click();
      await waitUntil(() => periods().length === 3, 'the chart loaded again');
      assert.deepEqual(periods(), ['week', 'month', 'month']);
      assert.equal(await month.getAttribute('aria-pressed'), 'true');
    } finally {
      await ui.close();
    }
  });

  it('shows the first letter of the name as written on the avatar', async () => {
    backend.state.users.find((u) => u.email === employee).full_name = 'nimal perera';
    const ui = await openConsole(browser, backend);
    try {
      const avatar = ui.page.getByRole('button', { name: 'Profile menu' });
      await waitUntil(async () => (await avatar.textContent()) === 'n', 'the avatar letter');
      await avatar.click();
      await ui.page.getByRole('menuitem', { name: 'Settings' }).click();
      const dialog = ui.page.getByRole('dialog', { name: 'Edit Profile' });
      await dialog.getByText('n', { exact: true }).waitFor();
    } finally {
      await ui.close();
    }
  });

  it('shows the read-only full name as the e-mail and joining date are shown: as fields that cannot change', async () => {
    const ui = await openConsole(browser, backend);
    try {
      const { page } = ui;
      const dialog = await openProfileEditor(page);
      const look = (label) =>
        dialog.getByLabel(new RegExp(`^${label}`)).evaluate((input) => {
          const style = getComputedStyle(input);
          return { opacity: style.opacity, color: style.color, background: style.backgroundColor, border: style.borderColor };
        });
      const email = await look('Email');
      assert.equal(email.opacity, '0.6');
      assert.deepEqual(await look('Full Name'), email);
      assert.deepEqual(await look('Joining Date'), email);
      // Still read-only, not disabled: it can be focused and its text copied.
      const name = dialog.getByLabel(/^Full Name/);
      assert.deepEqual([await name.getAttribute('readonly'), await name.isDisabled(), await name.inputValue()], ['', false, 'Nimal Perera']);
    } finally {
      await ui.close();
    }
  });

  it('uploads a new picture with the profile form and changes the password', async () => {
    const ui = await openConsole(browser, backend);
    try {
      const { page } = ui;
      const dialog = await openProfileEditor(page);
      const file = dialog.getByLabel('Profile picture file');
      await chooseBlankPicture(file, 'big.png', 3 * 1024 * 1024);
      await dialog.getByText('Image size must be less than 2MB').waitFor();
      await file.setInputFiles({ name: 'cv.pdf', mimeType: 'application/pdf', buffer: Buffer.from('%PDF') });
      await dialog.getByText('Please select an image file').waitFor();
      const png = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGNgYPj/HwADAgH/kmn1XQAAAABJRU5ErkJggg==', 'base64');
      await file.setInputFiles({ name: 'me.png', mimeType: 'image/png', buffer: png });
      await dialog.getByRole('img', { name: 'Profile preview' }).waitFor();

      await dialog.getByPlaceholder('Enter current password').fill('Passw0rd!');
      await dialog.getByPlaceholder('Min. 6 characters').fill('short');
      await dialog.getByPlaceholder('Repeat new password').fill('short');
      await dialog.getByRole('button', { name: 'Update Password' }).click();
      await dialog.getByText('New password must be at least 6 characters').waitFor();
      await dialog.getByPlaceholder('Min. 6 characters').fill('Better#Pass');
      await dialog.getByPlaceholder('Repeat new password').fill('better#pass');
      await dialog.getByRole('button', { name: 'Update Password' }).click();
      await dialog.getByText('Passwords do not match').waitFor();
      await dialog.getByPlaceholder('Repeat new password').fill('Better#Pass');
      await dialog.getByRole('button', { name: 'Update Password' }).click();
      await dialog.getByText('✓ Password changed successfully!').waitFor();
      assert.deepEqual(ui.requests('POST', '/auth/change-password').map((r) => r.body), [
        { old_password: 'Passw0rd!', new_password: 'Better#Pass' },
      ]);
      assert.equal(await dialog.getByPlaceholder('Enter current password').inputValue(), '');

      await dialog.getByRole('button', { name: 'Save Changes' }).click();
      await dialog.getByText('✓ Profile updated successfully!').waitFor();
      const [save] = ui.requests('POST', '/auth/me');
      assert.match(save.headers['content-type'], /^multipart\/form-data; boundary=/);
      assert.match(save.body, /name="full_name"\r\n\r\nNimal Perera\r\n/);
      assert.match(save.body, /name="joining_date"\r\n\r\n2025-01-06\r\n/);
      assert.match(save.body, /name="profile_image"; filename="me.png"/);
      assert.match(backend.state.findUser(employee).profile_image_url, /^\/uploads\//);
      await ui.advanceUntil(async () => (await dialog.count()) === 0, 'the editor to close');
      await page.getByRole('button', { name: 'Profile menu' }).getByRole('img', { name: 'Profile' }).waitFor();
    } finally {
      await ui.close();
    }
  });
});
