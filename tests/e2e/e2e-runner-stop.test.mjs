// The end-to-end runner's stop (scripts/e2e.mjs): after SIGINT or SIGTERM no queued file starts,
// every file that runs is asked to end (one that takes a moment to end gets it), one that will
// not end is killed after the grace, and each environment's folder is removed with the
// temporary folders the file made in it.
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { canMakeNetwork, needs } from './lib/tool-needs.mjs';
import { builtUi } from './lib/ui-build.mjs';

const runner = fileURLToPath(new URL('../../scripts/e2e.mjs', import.meta.url));

// Each file notes that it started, with its pid and its environment's data folder, then waits.
// `onTerm`: what the file does when asked to end ('default' ends at once).
function testFile(name, onTerm) {
  const handler = {
    default: '',
    slow: `process.on('SIGTERM', () => setTimeout(() => { note('ended'); process.exit(1); }, 500));`,
    deaf: `process.on('SIGTERM', () => note('ignored SIGTERM'));`,
  }[onTerm];
  return `
import { test, after } from 'node:test';
import { appendFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
const note = (what) => appendFileSync(process.env.VZ_STOP_LOG, \`${name} \${what}\\n\`);
${handler}
// A folder of the file's own, which its clean-up would remove: a stop does not wait for that.
const own = mkdtempSync(join(tmpdir(), 'vz-file-'));
after(() => rmSync(own, { recursive: true, force: true }));
test('waits to be stopped', async () => {
  note(\`started \${process.pid} \${process.env.XDG_DATA_HOME} \${own}\`);
  await new Promise((resolve) => setTimeout(resolve, 600_000));
});
`;
}

const gone = (pid) => {
  try {
    process.kill(pid, 0);
  } catch {
    return true;
  }
  // A process killed but not yet reaped has ended too.
  return /^\d+ \(.*\) Z/.test(readFileSync(`/proc/${pid}/stat`, 'utf8'));
};

async function until(condition, what, limitMs = 120_000, detail = () => '') {
  const end = Date.now() + limitMs;
  while (!condition()) {
    if (Date.now() > end) throw new Error(`gave up waiting: ${what}\n${detail()}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

describe('the end-to-end runner stopped', needs(canMakeNetwork(), 'a network namespace (root and /dev/net/tun)'), () => {
  let dir;
  let uiBuild;
  before(() => {
    dir = mkdtempSync(path.join(os.tmpdir(), 'vz-runner-stop-'));
    // Side by side the runner builds the UI first, where VZ_SHARED_TMPDIR says: the build made for
    // the other files is reused.
    uiBuild = builtUi();
  });
  after(() => rmSync(dir, { recursive: true, force: true }));

  for (const signal of ['SIGTERM', 'SIGINT']) {
    it(`by ${signal} starts no queued file and ends every started one, each leaving nothing`, async () => {
      const run = mkdtempSync(path.join(dir, `${signal}-`));
      const fileFolder = path.join(run, 'files');
      // The environments' folders are made under TMPDIR (mktemp -d): a folder of this case's own.
      const homes = path.join(run, 'tmp');
      mkdirSync(fileFolder);
      mkdirSync(homes);
      const kinds = { a: 'default', b: 'slow', c: 'deaf', d: 'default', e: 'default' };
      for (const [name, onTerm] of Object.entries(kinds)) {
        writeFileSync(path.join(fileFolder, `${name}.test.mjs`), testFile(name, onTerm));
      }
      const log = path.join(run, 'log');
      writeFileSync(log, '');
      const names = Object.keys(kinds).map((name) => path.join(fileFolder, `${name}.test.mjs`));
      // Files the recorded durations do not list start in name order: a, b and c run, d and e wait.
      const env = {
        ...process.env,
        VZ_E2E_JOBS: '3',
        VZ_STOP_LOG: log,
        TMPDIR: homes,
        VZ_SHARED_TMPDIR: path.dirname(uiBuild),
        VZ_TEST_HOME: '',
      };
      // The runner's files are test files of their own, not a part of this one.
      delete env.NODE_TEST_CONTEXT;
      const child = spawn(runner, names, {
        env,
        stdio: ['ignore', 'pipe', 'pipe'],
      });
      let output = '';
      child.stdout.on('data', (chunk) => { output += chunk; });
      child.stderr.on('data', (chunk) => { output += chunk; });
      const ended = new Promise((resolve) => child.on('close', (code, by) => resolve({ code, by })));
      try {
        const started = () => readFileSync(log, 'utf8').split('\n').filter((line) => / started /.test(line));
        await until(() => started().length === 3, 'three files started', 120_000, () => output);

        child.kill(signal);
        const { code, by } = await ended;

        const lines = readFileSync(log, 'utf8');
        assert.equal(by, null, output);
        assert.equal(code, 130, output);
        assert.deepEqual(started().map((line) => line.split(' ')[0]).sort(), ['a', 'b', 'c'], lines);
        // The file that takes half a second to end was given it (the grace is 5 s); the one that
        // will not end was asked to, and killed after the grace.
        assert.match(lines, /^b ended$/m);
        assert.match(lines, /^c ignored SIGTERM$/m);
        for (const line of started()) {
          const [, , pid, data, own] = line.split(' ');
          await until(() => gone(Number(pid)), `file ${line} ended`, 10_000);
          assert.equal(existsSync(path.dirname(data)), false, `${path.dirname(data)} removed`);
          assert.ok(own.startsWith(`${path.dirname(data)}/`), `${own} made in the environment's folder`);
          assert.equal(existsSync(own), false, `${own} removed`);
        }
        // No environment's folder is left, nor one of a queued file.
        assert.deepEqual(readdirSync(homes), []);
      } finally {
        // A failed case leaves no runner behind (its files it stops itself).
        if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
      }
    });
  }
});
