// The real program under Xvfb, driven through WebKitWebDriver: the bridge answers with the
// command's JSON value, and a rejection reaches the page as the plain error text.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from './lib/app.mjs';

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

test('a message of 120,000 keys holds back no other command', async () => {
  const seen = await app.executeAsync(`const done = arguments[arguments.length - 1];
    const args = {};
    for (let i = 0; i < 120000; i += 1) args['key' + i] = i;
    const host = window.__VZ_HOST__;
    const large = host.invoke('get_idle_time', args).then((v) => typeof v, (e) => 'rejected: ' + e);
    const start = performance.now();
    host.invoke('stop_tracking').then((value) => {
      const plainMs = performance.now() - start;
      large.then((largeReply) => done({ plainMs, value, largeReply }));
    });`);
  assert.equal(seen.value, null);
  assert.equal(seen.largeReply, 'number', 'the large message is answered too');
  assert.ok(seen.plainMs < 1000, `the plain command took ${seen.plainMs.toFixed(0)} ms`);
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
