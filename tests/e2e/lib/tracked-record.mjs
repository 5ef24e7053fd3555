// What the real program keeps and what the fake backend holds of one tracked record: the host's
// kept-records file of a user, the activity of a session, the page's sign-out, windows retitled
// so that every stretch in front is a segment of its own, and the program's wall clock moved by
// libfaketime (the monotonic clock left alone).
import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pageText } from './employee-app.mjs';

// The user's kept-records file in the program's data folder: named by the SHA-256 of the signed-in
// e-mail as the page keys it (trimmed, lower-case).
export function keptFile(dataHome, email) {
  const user = email.trim().toLowerCase();
  const name = `${createHash('sha256').update(user).digest('hex')}.json`;
  return join(dataHome, 'com.rorivovare.verarozuzova', 'kept-records', name);
}

// The entries the file holds; null while there is no readable file.
export function keptEntries(dataHome, email) {
  try {
    return JSON.parse(readFileSync(keptFile(dataHome, email), 'utf8'));
  } catch {
    return null;
  }
}

// Writes the file as the program does (one entry a line), folder 0700, file 0600.
export function writeKept(dataHome, email, entries) {
  const file = keptFile(dataHome, email);
  mkdirSync(join(file, '..'), { recursive: true, mode: 0o700 });
  writeFileSync(file, `[\n${entries.map((e) => JSON.stringify(e)).join(',\n')}\n]\n`, { mode: 0o600 });
}

// True once the program keeps nothing more for the user: everything was delivered. Waits at
// most `ms`; false when it never settles (a program that keeps nothing there never does).
export async function settled(dataHome, email, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const entries = keptEntries(dataHome, email);
    if (entries !== null && entries.length === 0) return true;
    if (Date.now() > end) return false;
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
}

export const activitiesOf = (backend, sessionId) =>
  backend.state.tracking.activities.filter((a) => a.session_id === sessionId);

export const activitySeconds = (backend, sessionId) =>
  activitiesOf(backend, sessionId).reduce((sum, a) => sum + a.duration_seconds, 0);

// Window titles stored more than once for the session.
export function titlesStoredTwice(backend, sessionId, pattern) {
  const counts = new Map();
  for (const a of activitiesOf(backend, sessionId)) {
    if (pattern.test(a.window_title)) counts.set(a.window_title, (counts.get(a.window_title) ?? 0) + 1);
  }
  return [...counts].filter(([, n]) => n > 1).map(([title, n]) => `${title} ×${n}`);
}

// A session's tracked seconds as the backend counted them (check-in to check-out).
export function trackedSeconds(session) {
  return Math.round((Date.parse(session.check_out) - Date.parse(session.check_in)) / 1000);
}

export function retitle(id, title) {
  return new Promise((resolve) =>
    spawn('xdotool', ['set_window', '--name', title, id], { stdio: 'ignore' }).on('exit', resolve));
}

export async function signOutInApp(app) {
  await app.execute(`document.querySelector('button[aria-label="Profile menu"]').click();`);
  await app.waitFor(`[...document.querySelectorAll('[role="menuitem"]')].some((e) => e.textContent.includes('Logout'))`);
  await app.execute(`[...document.querySelectorAll('[role="menuitem"]')].find((e) => e.textContent.includes('Logout')).click();`);
  await app.waitFor(pageText('System Authentication'), 20_000);
}


const fakeTimeLibrary = '/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1';
export const hasFakeTime = () => existsSync(fakeTimeLibrary);

// A program whose wall clock (and its WebKit processes') is the real one moved by the offset in a
// file, read afresh at every call; its monotonic clock is the real one. `binary` is passed to
// launchApp; `shift(text)` sets the offset ("+3h", "+0").
export function wallClockShifter(dir, program = process.env.VZ_APP_BINARY) {
  const offset = join(dir, 'clock-offset');
  writeFileSync(offset, '+0\n');
  const binary = join(dir, 'shifted-clock-program');
  writeFileSync(binary, [
    '#!/bin/sh',
    `export LD_PRELOAD=${fakeTimeLibrary} FAKETIME_TIMESTAMP_FILE=${offset} FAKETIME_NO_CACHE=1`,
    'export FAKETIME_DONT_FAKE_MONOTONIC=1',
    `exec ${JSON.stringify(program)} "$@"`,
    '',
  ].join('\n'));
  chmodSync(binary, 0o755);
  return { binary, shift: (text) => writeFileSync(offset, `${text}\n`) };
}
