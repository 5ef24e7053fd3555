// The real program under Xvfb, driven through WebKitWebDriver: the bridge answers with the
// command's JSON value, and a rejection reaches the page as the plain error text.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readdirSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from './lib/app.mjs';
import { startByteServer } from './lib/reply-memory.mjs';

let app;
let home;
before(async () => {
  home = mkdtempSync(join(tmpdir(), 'vz-bridge-'));
  app = await launchApp({
    env: { XDG_DATA_HOME: join(home, 'data'), XDG_CACHE_HOME: join(home, 'cache') },
  });
  await app.waitFor('window.__VZ_HOST__ && document.readyState === "complete"');
});
after(async () => app && app.close());

test('a command resolves with its JSON value', async () => {
  const reply = await app.invoke('stop_tracking');
  assert.deepEqual(reply, { ok: true, value: null });
});

test('an unknown command rejects with the text that names it, as a string', async () => {
  const reply = await app.invoke('no_such_command', {});
  assert.deepEqual(reply, { ok: false, error: 'Command no_such_command not found', type: 'string' });
});

test('a bad argument rejects with the exact invalid-argument text', async () => {
  const reply = await app.invoke('save_auth_session', { token: 'abc' });
  assert.deepEqual(reply, {
    ok: false,
    error:
      'invalid args `role` for command `save_auth_session`: command save_auth_session missing required key role',
    type: 'string',
  });
});

test('the page cannot navigate away from the app origin nor open windows', async () => {
  await app.execute('window.open("http://127.0.0.1:9/"); location.href = "http://127.0.0.1:9/";');
  await new Promise((resolve) => setTimeout(resolve, 500));
  const where = await app.execute('return location.origin + "|" + typeof window.__VZ_HOST__');
  assert.equal(where, 'app://localhost|object');
});

// Posts `message` to the bridge's handler as the page side would, and returns the host's reply.
const postRaw = (message) =>
  app.executeAsync(
    `const done = arguments[arguments.length - 1];
     const message = arguments[0] === 'deep'
       ? '{"name":"save_hr_report_pdf","args":{"payload":' + '['.repeat(90000) + ']'.repeat(90000) + '}}'
       : arguments[0];
     window.webkit.messageHandlers.vz.postMessage(message).then(
       (text) => done(JSON.parse(text)), (error) => done({ rejected: String(error) }));`,
    message,
  );

const senderRefused = "IPC call refused: the sender is not the application's own page";

test('malformed messages are refused with their text', async () => {
  for (const message of ['not json', '["stop_tracking"]', 5]) {
    assert.deepEqual(await postRaw(message), { ok: false, error: 'invalid IPC message' }, String(message));
  }
  // Nothing may follow the message, not even after a NUL byte, where the text once ended.
  assert.deepEqual(await postRaw('{"name":"stop_tracking","args":{}}\u0000garbage'),
    { ok: false, error: 'invalid IPC message' });
  // Posted past the page side of the bridge, a well-formed call lacks the sender key.
  for (const message of ['{"args":{}}', '{"name":"stop_tracking","args":{}}']) {
    assert.deepEqual(await postRaw(message), { ok: false, error: senderRefused }, message);
  }
});

test('a sandboxed sub-frame made by the page cannot run a command', async () => {
  await app.execute(`const frame = document.createElement('iframe');
    frame.setAttribute('sandbox', 'allow-scripts');
    document.body.appendChild(frame);`);
  await app.frame(0);
  try {
    const seen = await app.executeAsync(`const done = arguments[arguments.length - 1];
      const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.vz;
      if (!channel) { done({ origin: window.origin, reply: 'no channel' }); return; }
      channel.postMessage('{"name":"load_auth_session","args":{}}').then(
        (text) => done({ origin: window.origin, reply: JSON.parse(text) }),
        (error) => done({ origin: window.origin, reply: String(error) }));`);
    assert.equal(seen.origin, 'null', 'the frame has an opaque origin');
    assert.deepEqual(seen.reply, { ok: false, error: senderRefused });
  } finally {
    await app.frame(null);
  }
  assert.deepEqual(await app.invoke('stop_tracking'), { ok: true, value: null });
});

test('index.html carries the content-security policy, and the page is held to it', async () => {
  const policy = await app.executeAsync(`const done = arguments[arguments.length - 1];
    fetch('app://localhost/index.html').then(
      (response) => done(response.headers.get('content-security-policy')),
      (error) => done('fetch failed: ' + error));`);
  assert.match(policy, /^default-src 'self' app:\/\/localhost; connect-src 'self' /);
  const ran = await app.execute(`window.__inline = false;
    const script = document.createElement('script');
    script.textContent = 'window.__inline = true';
    document.head.appendChild(script);
    return window.__inline;`);
  assert.equal(ran, false, 'an inline script of no listed hash does not run');
});

test('a message nested 90,000 levels deep is refused and the program lives on', async () => {
  assert.deepEqual(await postRaw('deep'), {
    ok: false,
    error: 'invalid IPC message: nested deeper than 64 levels',
  });
  assert.deepEqual(await app.invoke('stop_tracking'), { ok: true, value: null });
});

// The command sent after it waits its turn (commands run in the order sent), but only for the
// decode, which runs on a worker. The bound is measured on the same machine in the same run: the
// large message's own round trip, alone, first (a busy machine takes longer over both).
test('a message of 120,000 keys holds the command after it only for its decode', async () => {
  const seen = await app.executeAsync(`const done = arguments[arguments.length - 1];
    const args = {};
    for (let i = 0; i < 120000; i += 1) args['key' + i] = i;
    const host = window.__VZ_HOST__;
    const aloneStart = performance.now();
    host.invoke('get_idle_time', args).then(() => {
      const aloneMs = performance.now() - aloneStart;
      const large = host.invoke('get_idle_time', args).then((v) => typeof v, (e) => 'rejected: ' + e);
      const start = performance.now();
      host.invoke('stop_tracking').then((value) => {
        const plainMs = performance.now() - start;
        large.then((largeReply) => done({ aloneMs, plainMs, value, largeReply }));
      });
    });`);
  assert.equal(seen.value, null);
  assert.equal(seen.largeReply, 'number', 'the large message is answered too');
  const boundMs = 2 * seen.aloneMs + 500;
  assert.ok(seen.plainMs < boundMs, `the plain command took ${seen.plainMs.toFixed(0)} ms, the large message alone ${seen.aloneMs.toFixed(0)} ms`);
});

// A message over 256 KiB is decoded on a worker: a sign-out sent right after a save must still
// come after it, or the session the user signed out of stays saved.
test('a save of a 300 KiB token followed at once by a clear leaves no session', async () => {
  // The page's start-up clears a session that was not remembered: let it pass first.
  await app.waitFor(`(() => {
    const text = document.body ? document.body.innerText.trim() : '';
    return text.length > 0 && !text.includes('Loading secure workspace...');
  })()`, 20000);
  const seen = await app.executeAsync(`const done = arguments[arguments.length - 1];
    const host = window.__VZ_HOST__;
    const short = (text) => text.length > 80 ? text.slice(0, 40) + '... (' + text.length + ' characters)' : text;
    const outcome = (call) => call.then((value) => short('ok: ' + JSON.stringify(value)), (error) => 'error: ' + error);
    const save = outcome(host.invoke('save_auth_session', { token: 't'.repeat(300 * 1024), role: 'hr' }));
    const clear = outcome(host.invoke('clear_auth_session', {}));
    Promise.all([save, clear]).then(([saved, cleared]) =>
      outcome(host.invoke('load_auth_session', {})).then((loaded) => done({ saved, cleared, loaded })));`);
  assert.deepEqual(seen, { saved: 'ok: null', cleared: 'ok: null', loaded: 'ok: null' });
  assert.ok(!existsSync(join(home, 'data', 'com.rorivovare.verarozuzova', 'auth_session.json')));
});

// Large reply bodies of the HTTP plugin wait under the app scheme for the page to read them once.
// A frame the page made, sandboxed to an opaque origin, must not take one, even knowing its name:
// not with its own fetch (marked as the page marks its reads, or not), nor as an image.
test('a held reply body goes to the page alone, never to a sandboxed frame', async () => {
  const server = await startByteServer(8000);
  try {
    const hold = () => app.executeAsync(`const done = arguments[arguments.length - 1];
      window.__VZ_HOST__.invoke('plugin:http|fetch',
        { method: 'GET', url: 'http://localhost:8000/bytes/100000', headers: [], body: null })
        .then((reply) => done(reply.bodyPath), (error) => done('error: ' + error));`);
    const paths = [await hold(), await hold(), await hold()];
    for (const path of paths) assert.match(path, /^\/\.vz-reply\/[0-9a-f]{32}$/);

    await app.execute(`for (const old of document.querySelectorAll('iframe')) old.remove();
      const frame = document.createElement('iframe');
      frame.setAttribute('sandbox', 'allow-scripts');
      document.body.appendChild(frame);`);
    await app.frame(0);
    try {
      const tried = await app.executeAsync(`const [paths, done] = arguments;
        const url = (path) => 'app://localhost' + path;
        const status = (request) => request.then((r) => r.status, (e) => 'failed');
        Promise.all([
          status(fetch(url(paths[0]), { cache: 'no-store', headers: { 'X-VZ-Held-Body': 'read' } })),
          status(fetch(url(paths[1]), { cache: 'no-store' })),
          new Promise((resolve) => {
            const image = new Image();
            image.onload = image.onerror = () => resolve('tried');
            image.src = url(paths[2]);
            document.body.appendChild(image);
          }),
        ]).then((outcomes) => done({ origin: window.origin, outcomes }));`, paths);
      assert.equal(tried.origin, 'null', 'the frame has an opaque origin');
    } finally {
      await app.frame(null);
    }

    // Every body is still there for the page, read as hostFetch reads it, and only once.
    const read = await app.executeAsync(`const [paths, done] = arguments;
      const size = (path) => fetch(path, { cache: 'no-store', headers: { 'X-VZ-Held-Body': 'read' } })
        .then((r) => r.ok ? r.arrayBuffer().then((b) => b.byteLength) : r.status, () => 'failed');
      Promise.all(paths.map(size)).then((first) => size(paths[0]).then((again) => done({ first, again })));`, paths);
    assert.deepEqual(read.first, [100000, 100000, 100000]);
    assert.notEqual(read.again, 100000, 'a body is read once');
  } finally {
    await server.close();
  }
});

test("WebKit's data stays in the application data folder", async () => {
  await app.execute('localStorage.setItem("vz-probe", "1")');
  const webData = join(home, 'data', 'com.rorivovare.verarozuzova', 'webkit');
  for (let i = 0; i < 100 && !existsSync(webData); i += 1) {
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.ok(existsSync(webData), 'the web data folder is made');
  assert.deepEqual(readdirSync(join(home, 'data')), ['com.rorivovare.verarozuzova']);
  // The cache holds other libraries' folders too, but none named after the executable.
  const cache = existsSync(join(home, 'cache')) ? readdirSync(join(home, 'cache')) : [];
  assert.ok(!cache.includes('veraro-zuzova'), cache.join(', '));
});

// What `read` gives, or undefined when its path has gone.
function ifThere(read) {
  try {
    return read();
  } catch (error) {
    if (error.code === 'ENOENT') return undefined;
    throw error;
  }
}

// Every path below `dir`, links left out, with its mode. WebKit's helper processes may still be
// ending when the program has: a file they remove while the walk goes (SQLite's journal) is left
// out, as one that has gone by the next start is below.
function modesBelow(dir) {
  const found = [];
  const walk = (at) => {
    for (const entry of ifThere(() => readdirSync(at, { withFileTypes: true })) ?? []) {
      const path = join(at, entry.name);
      if (entry.isSymbolicLink()) continue;
      const stat = ifThere(() => statSync(path));
      if (stat === undefined) continue;
      found.push({ path, folder: entry.isDirectory(), mode: stat.mode & 0o777 });
      if (entry.isDirectory()) walk(path);
    }
  };
  walk(dir);
  return found;
}

test("WebKit's data and cache are the user's alone, and what it made is owner-only at the next start", async () => {
  const env = { XDG_DATA_HOME: join(home, 'data'), XDG_CACHE_HOME: join(home, 'cache') };
  const webData = join(home, 'data', 'com.rorivovare.verarozuzova', 'webkit');
  const cache = join(home, 'cache', 'com.rorivovare.verarozuzova');
  await app.execute('localStorage.setItem("vz-probe", "2")');
  // While the program runs, the folders that hold all of WebKit's are closed to everyone else.
  for (const folder of [webData, cache, join(cache, 'webkit')]) {
    assert.equal(statSync(folder).mode & 0o777, 0o700, folder);
  }
  await app.close();
  const made = [...modesBelow(webData), ...modesBelow(cache)];
  assert.ok(made.some(({ folder }) => !folder), 'WebKit wrote files');
  app = await launchApp({ env });
  await app.waitFor('window.__VZ_HOST__ && document.readyState === "complete"');
  for (const { path, folder } of made) {
    const stat = ifThere(() => statSync(path));
    if (stat === undefined) continue;
    assert.equal(stat.mode & 0o777, folder ? 0o700 : 0o600, path);
  }
});

