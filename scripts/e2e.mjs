#!/usr/bin/env node
// Runs the end-to-end test files side by side, each in an environment of its own
// (scripts/with-test-env.sh: its own network, display, D-Bus session, keyring and folders), and
// prints each file's output in one piece when the file ends.
//   scripts/e2e.mjs [--record-durations] [FILE...]
// Every *.test.mjs under tests/e2e/ when no file is named. Side by side, the longest files start
// first (by the durations of a whole run kept in tests/e2e/durations.json; a file it does not list
// counts as long), so that no long file starts last; --record-durations writes the run's
// durations there. VZ_E2E_JOBS: how many files run at once (the processors this process may use
// by default); 1 runs them one after another in name order.
import { spawn } from 'node:child_process';
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { canMakeNetwork } from '../tests/e2e/lib/tool-needs.mjs';
import { builtUi } from '../tests/e2e/lib/ui-build.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const testsDir = path.join(root, 'tests');
const e2eDir = path.join(testsDir, 'e2e');

function testFiles(dir) {
  const found = [];
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const file = path.join(dir, entry.name);
    if (entry.isDirectory() && entry.name !== 'node_modules') found.push(...testFiles(file));
    else if (entry.isFile() && entry.name.endsWith('.test.mjs')) found.push(file);
  }
  return found.sort();
}

function jobCount() {
  const setting = process.env.VZ_E2E_JOBS;
  if (setting === undefined || setting === '') return os.availableParallelism();
  const jobs = Number(setting);
  if (!Number.isInteger(jobs) || jobs < 1) {
    console.error(`e2e: VZ_E2E_JOBS must be a whole number from 1 up, not "${setting}"`);
    process.exit(2);
  }
  return jobs;
}

// The counts from the test runner's closing summary lines ("ℹ tests 5", "ℹ pass 5", ...).
function counts(output) {
  const found = { tests: 0, pass: 0, fail: 0, cancelled: 0, skipped: 0, todo: 0 };
  for (const [, name, value] of output.matchAll(/^ℹ (tests|pass|fail|cancelled|skipped|todo) (\d+)$/gm)) {
    found[name] = Number(value);
  }
  return found;
}

const seconds = (ms) => `${(ms / 1000).toFixed(1)} s`;
const clock = (ms) => `${Math.floor(ms / 60000)}:${String(Math.floor(ms / 1000) % 60).padStart(2, '0')}`;

function runFile(file) {
  const name = path.relative(testsDir, file);
  const env = { ...process.env };
  // A data folder that is kept is kept per file: two environments never share one.
  if (env.VZ_TEST_HOME) env.VZ_TEST_HOME = path.join(env.VZ_TEST_HOME, name.replaceAll('/', '_'));
  const started = Date.now();
  return new Promise((resolve) => {
    const child = spawn(
      path.join(root, 'scripts/with-test-env.sh'),
      ['node', '--test', '--test-reporter=spec', file],
      { cwd: testsDir, env, stdio: ['ignore', 'pipe', 'pipe'], detached: true },
    );
    groups.push(child.pid);
    let output = '';
    child.stdout.on('data', (chunk) => { output += chunk; });
    child.stderr.on('data', (chunk) => { output += chunk; });
    child.on('error', (error) => { output += `${error.message}\n`; });
    child.on('close', (code, signal) => {
      const found = counts(output);
      const passed = code === 0 && found.fail === 0 && found.cancelled === 0;
      const how = signal ? `ended by ${signal}` : `exit ${code}`;
      const verdict = passed ? 'passed' : `FAILED (${how})`;
      const elapsed = Date.now() - started;
      const span = `${clock(started - began)} to ${clock(Date.now() - began)}`;
      process.stdout.write(`== ${name}: ${verdict}, ${found.tests} tests, ${seconds(elapsed)} (${span})\n${output}`);
      if (!output.endsWith('\n')) process.stdout.write('\n');
      resolve({ name, passed, found, elapsed });
    });
  });
}

// Every file's process group: what a file started may outlive the file's own process.
const groups = [];
// The files not started yet.
const queue = [];
const began = Date.now();
function signalGroups(signal) {
  for (const group of groups) {
    try {
      process.kill(-group, signal);
    } catch {
      // already gone
    }
  }
}
// A stop (SIGINT, SIGTERM) starts no further file and asks every file's processes to end, so
// that each removes what it made (its environment's folders, its own clean-up); what is still
// there after the grace is killed.
const stopGraceMs = 5000;
let stoppedBy = null;
let killedAt = null;
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.on(signal, () => {
    if (stoppedBy) return;
    stoppedBy = signal;
    queue.length = 0;
    signalGroups('SIGTERM');
    setTimeout(() => {
      killedAt = Date.now();
      signalGroups('SIGKILL');
    }, stopGraceMs);
  });
}
const groupAlive = (group) => {
  try {
    process.kill(-group, 0);
    return true;
  } catch {
    return false;
  }
};

const args = process.argv.slice(2);
const recordDurations = args.includes('--record-durations');
const named = args.filter((arg) => arg !== '--record-durations').map((file) => path.resolve(file));
const files = named.length > 0 ? named : testFiles(e2eDir);
let jobs = Math.min(jobCount(), files.length);
// Side by side, the files need networks of their own: the fakes listen on fixed ports.
if (jobs > 1 && !canMakeNetwork()) {
  console.error('e2e: no networks of their own can be made here (needs root and /dev/net/tun): one file at a time');
  jobs = 1;
}

// The browser tests' build of the UI, made once before the files start rather than by the first
// of them while the others wait; one file at a time, the first that needs it makes it.
if (jobs > 1) builtUi();

// Seconds each file took in a recorded run, by its name under tests/.
const durationsFile = path.join(e2eDir, 'durations.json');
function recordedDurations() {
  try {
    return JSON.parse(readFileSync(durationsFile, 'utf8'));
  } catch {
    return {};
  }
}

queue.push(...files);
if (jobs > 1) {
  const recorded = recordedDurations();
  const expected = (file) => recorded[path.relative(testsDir, file)] ?? Infinity;
  queue.sort((a, b) => expected(b) - expected(a) || 0);
}
const results = [];
// A turn of the event loop before each start lets a stop that came meanwhile (during the UI's
// build, say) empty the queue first.
const turn = () => new Promise((resolve) => { setImmediate(resolve); });
await Promise.all(Array.from({ length: jobs }, async () => {
  for (await turn(); queue.length > 0; await turn()) results.push(await runFile(queue.shift()));
}));
if (stoppedBy) {
  // A file's output ends with its first process; what it started may still be cleaning up.
  // Killed processes are gone at once, unless one is stuck in the kernel.
  while (groups.some(groupAlive) && !(killedAt !== null && Date.now() - killedAt > 2000)) {
    await new Promise((resolve) => { setTimeout(resolve, 50); });
  }
  const left = groups.filter(groupAlive).length;
  console.log(`== end-to-end: stopped by ${stoppedBy}; ${results.length} of ${files.length} files started, ` +
    (left > 0 ? `${left} of them still running after SIGKILL` : 'each ended'));
  process.exit(130);
}

if (recordDurations) {
  const durations = Object.fromEntries(results.map(({ name, elapsed }) => [name, Math.round(elapsed / 100) / 10])
    .sort(([a], [b]) => a.localeCompare(b)));
  writeFileSync(durationsFile, `${JSON.stringify(durations, null, 2)}\n`);
}

const total = { tests: 0, pass: 0, fail: 0, cancelled: 0, skipped: 0, todo: 0 };
for (const { found } of results) for (const key of Object.keys(total)) total[key] += found[key];
const failed = results.filter((result) => !result.passed).map((result) => result.name).sort();
console.log(`== end-to-end: ${total.tests} tests in ${results.length} files, ${jobs} at a time, ${seconds(Date.now() - began)}:` +
  ` ${total.pass} passed, ${total.fail} failed, ${total.cancelled} cancelled, ${total.skipped} skipped, ${total.todo} todo`);
if (failed.length > 0) {
  console.log(`== ${failed.length} of ${results.length} files failed: ${failed.join(', ')}`);
  process.exit(1);
}
