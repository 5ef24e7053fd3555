// After the connector credential is saved, the host process keeps no copy of it as the host
// read it: the bridge message's parse, the command's argument and the command's own copy are
// zeroed. (WebKit's own buffers of the posted message, the JSON text with its quotes escaped,
// are WebKit's and are not looked for.) Reads the program's memory through /proc, so it runs as
// root, as CI does.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { closeSync, mkdtempSync, openSync, readFileSync, readSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from './lib/app.mjs';

const skip = (!process.env.VZ_APP_BINARY && 'VZ_APP_BINARY is not set') || (process.getuid?.() !== 0 && 'reading another process\'s memory needs root');
let app;

// Where `needle` occurs in the process's writable memory (heap, stacks, anonymous maps).
function occurrences(pid, needle) {
  const found = [];
  const fd = openSync(`/proc/${pid}/mem`, 'r');
  try {
    for (const line of readFileSync(`/proc/${pid}/maps`, 'utf8').trim().split('\n')) {
      const [range, perms] = line.split(/\s+/);
      if (!perms.startsWith('rw')) continue;
      const [start, end] = range.split('-').map((x) => BigInt(`0x${x}`));
      const size = Number(end - start);
      if (size > 1 << 30) continue;
      const bytes = Buffer.alloc(size);
      try {
        readSync(fd, bytes, 0, size, start);
      } catch {
        continue; // a guard page
      }
      for (let at = bytes.indexOf(needle); at >= 0; at = bytes.indexOf(needle, at + 1)) found.push(line);
    }
  } finally {
    closeSync(fd);
  }
  return found;
}

before(async () => {
  if (skip) return;
  const home = mkdtempSync(join(tmpdir(), 'vz-credential-memory-'));
  app = await launchApp({ env: { XDG_DATA_HOME: join(home, 'data') } });
  await app.waitFor('window.__VZ_HOST__ && document.readyState === "complete"');
});

after(async () => {
  await app?.close();
});

test('no copy of the saved credential stays in the host', { skip }, async () => {
  const secret = `cs-${Math.random().toString(36).slice(2, 12)}-${'k'.repeat(40)}`;
  // Made in the page from two halves, so that no script text sent to it holds the whole secret.
  const half = secret.length >> 1;
  const saved = await app.execute(`const secret = arguments[0] + arguments[1];
    const credential = JSON.stringify({ installation_id: '3f0c2f4e-8a51-4a43-9b1e-0c6e1f2d7a90', connector_secret: secret });
    return window.__VZ_HOST__.invoke('save_biometric_connector_credential', { credential }).then(() => 'saved', (e) => 'error: ' + e);`,
  secret.slice(0, half), secret.slice(half));
  assert.equal(saved, 'saved');
  // The credential as the host read it out of the message: the JSON text, quotes unescaped.
  const asRead = Buffer.from(`"connector_secret":"${secret}"`);
  assert.deepEqual(occurrences(app.pid(), asRead), []);
  const loaded = await app.invoke('load_biometric_connector_credential');
  assert.equal(JSON.parse(loaded.value).connector_secret, secret);
  assert.deepEqual(await app.invoke('clear_biometric_connector_credential'), { ok: true, value: null });
});
