// The install for the desktop user: `cmake --install` of the program's build tree under a
// temporary prefix (with a blank and a $ in its path) puts the executable, a desktop entry that
// desktop-file-validate accepts and the icons of the hicolor theme in place; the entry starts the
// installed program, whose window carries the class the entry names, so the desktop matches the
// two.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { accessSync, constants, existsSync, mkdtempSync, readFileSync, readlinkSync, realpathSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { appBinary } from './lib/app.mjs';
import { needs } from './lib/tool-needs.mjs';
import { windowsByPid } from './lib/x11.mjs';

const APP_ID = 'veraro-zuzova';
const hasTool = (tool) => spawnSync('sh', ['-c', `command -v ${tool}`]).status === 0;

// The keys of the [Desktop Entry] group, values as written.
function desktopEntry(text) {
  const keys = {};
  let group = null;
  for (const line of text.split('\n')) {
    if (/^\s*(#|$)/.test(line)) continue;
    const header = /^\[(.+)\]$/.exec(line);
    if (header) {
      group = header[1];
      continue;
    }
    const pair = /^([A-Za-z0-9-]+(?:\[[^\]]+\])?)\s*=\s*(.*)$/.exec(line);
    if (group === 'Desktop Entry' && pair) keys[pair[1]] = pair[2];
  }
  return keys;
}

// The string value (\s, \n, \t, \r, \\ undone), then the Exec quoting rules: the arguments.
function execArguments(value) {
  const text = value.replace(/\\([sntr\\])/g, (_, c) => ({ s: ' ', n: '\n', t: '\t', r: '\r', '\\': '\\' })[c]);
  const args = [];
  const quoted = /"((?:[^"\\]|\\["`$\\])*)"|(\S+)/g;
  for (const [, inQuotes, bare] of text.matchAll(quoted)) {
    args.push(inQuotes !== undefined ? inQuotes.replace(/\\(["`$\\])/g, '$1') : bare);
  }
  return args;
}

function pngSize(file) {
  const bytes = readFileSync(file);
  assert.equal(bytes.subarray(1, 4).toString('latin1'), 'PNG', `${file} is a PNG`);
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

describe('the install under a temporary prefix', {
  skip: !appBinary() && 'VZ_APP_BINARY is not set',
  ...needs(['desktop-file-validate', 'gio', 'xprop'].every(hasTool), 'desktop-file-validate (desktop-file-utils), gio or xprop'),
}, () => {
  let root;
  let prefix;
  before(() => {
    root = realpathSync(mkdtempSync(join(tmpdir(), 'vz-install-')));
    prefix = join(root, 'my apps $1');
    execFileSync('cmake', ['--install', dirname(appBinary()), '--prefix', prefix], { stdio: 'ignore' });
  });
  after(() => {
    if (root) rmSync(root, { recursive: true, force: true });
  });

  const entryPath = () => join(prefix, 'share', 'applications', `${APP_ID}.desktop`);

  it('installs the executable and a valid desktop entry that starts it', () => {
    const executable = join(prefix, 'bin', APP_ID);
    accessSync(executable, constants.X_OK);
    assert.equal(statSync(executable).size, statSync(appBinary()).size);

    const validation = spawnSync('desktop-file-validate', [entryPath()], { encoding: 'utf8' });
    assert.equal(validation.status, 0, validation.stdout + validation.stderr);
    assert.equal(validation.stdout + validation.stderr, '', 'no warnings or hints');

    const entry = desktopEntry(readFileSync(entryPath(), 'utf8'));
    assert.equal(entry.Type, 'Application');
    assert.equal(entry.Name, 'Veraro Zuzova');
    assert.equal(entry.Icon, APP_ID);
    assert.equal(entry.StartupWMClass, APP_ID);
    assert.ok(entry.Categories.split(';').includes('Office'), entry.Categories);
    // The blank in the prefix stays part of the one argument.
    assert.deepEqual(execArguments(entry.Exec), [executable]);
    assert.equal(entry.TryExec, executable);
  });

  it('refuses a relative prefix and one holding a control character or a %, and installs nothing', () => {
    const cases = [
      ['a relative prefix', 'relative apps', root, /The install prefix \(relative apps\) is not an absolute path/],
      ['a line feed', join(root, 'two\nlines'), root, /The install prefix holds a control character \(code 10\)/],
      ['a tab', join(root, 'tab\there'), root, /The install prefix holds a control character \(code 9\)/],
      // Exec would have to write it %%, and GLib's launcher then refuses the entry.
      ['a percent sign', join(root, '100%'), root, /The install prefix \(.*100%\) holds a %/],
    ];
    for (const [name, refused, cwd, error] of cases) {
      const install = spawnSync('cmake', ['--install', dirname(appBinary()), '--prefix', refused], { cwd, encoding: 'utf8' });
      assert.notEqual(install.status, 0, name);
      // CMake wraps a message's lines by their length, so the words are matched with the
      // line breaks and indents between them folded.
      assert.match(install.stderr.replace(/\n {2}(?=\S)/g, ' '), error, name);
      const target = join(cwd, refused);
      assert.equal(existsSync(target), false, `${name}: nothing installed at ${target}`);
    }
  });

  it('installs the icons into the hicolor theme at their sizes', () => {
    const icons = join(prefix, 'share', 'icons', 'hicolor');
    for (const size of [32, 128, 256]) {
      assert.deepEqual(pngSize(join(icons, `${size}x${size}`, 'apps', `${APP_ID}.png`)), { width: size, height: size });
    }
    const svg = readFileSync(join(icons, 'scalable', 'apps', `${APP_ID}.svg`), 'utf8');
    assert.match(svg, /^<svg[\s>]/);
  });

  it("starts through the entry, and its window has the class the entry names", async () => {
    const entry = desktopEntry(readFileSync(entryPath(), 'utf8'));
    const executable = join(prefix, 'bin', APP_ID);
    // GLib's launcher reads Exec as the desktop does.
    const launcher = spawnSync('gio', ['launch', entryPath()], {
      env: { ...process.env, XDG_DATA_HOME: join(root, 'data'), XDG_CACHE_HOME: join(root, 'cache') },
      // The program inherits these; pipes would hold the launcher's call open while it runs.
      stdio: 'ignore',
    });
    assert.equal(launcher.status, 0, 'gio launch');
    let pid = null;
    try {
      let window = null;
      for (let i = 0; i < 400 && !window; i += 1) {
        for (const [owner, ids] of await windowsByPid('Veraro Zuzova')) {
          let program = '';
          try { program = readlinkSync(`/proc/${owner}/exe`); } catch { /* gone */ }
          if (program === executable) [pid, window] = [owner, ids[0]];
        }
        if (!window) await sleep(50);
      }
      assert.ok(window, 'a window of the installed program');
      const wmClass = execFileSync('xprop', ['-id', window, 'WM_CLASS'], { encoding: 'utf8' });
      const [instance, windowClass] = [...wmClass.matchAll(/"([^"]*)"/g)].map((m) => m[1]);
      assert.equal(windowClass, entry.StartupWMClass, wmClass);
      assert.equal(instance, APP_ID, wmClass);
    } finally {
      if (pid) {
        process.kill(pid, 'SIGTERM');
        for (let i = 0; i < 100 && existsSync(`/proc/${pid}`); i += 1) await sleep(50);
      }
    }
  });
});
