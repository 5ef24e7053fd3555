// The HR console in the real program with a large organisation: 500 employees with 30 days of
// history each in the fake backend. It reports, for Overview, Employees, Workforce Intelligence,
// Attendance and Reports, the time from a click on the tab to the tab drawn with its data
// (median and worst of the runs), the time from a keystroke in the employee search to the next
// frame drawn, the proportional set size (PSS) of the program and all its processes with the
// console open on Overview, and the gzip size of the UI's script chunks (the sign-in screen's
// entry and the chunk that holds the HR console).
//
// The fake answers "at once": a small proxy on the backend's port keeps every GET reply the fake
// gave during an untimed first walk through the tabs and answers repeats from memory, so the
// figures are the program's own. The fake's clock stands still for the same reason.
//   scripts/with-test-env.sh node tests/bench/hr_console.mjs <binary> [runs]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launchApp } from '../e2e/lib/app.mjs';
import { clickButton, pageText } from '../e2e/lib/employee-app.mjs';
import { descendants } from '../e2e/lib/procfs.mjs';
import { startBackend } from '../fakes/backend.mjs';

const binary = process.argv[2] ?? process.env.VZ_APP_BINARY;
const runs = Number(process.argv[3] ?? 10);
const employees = 500;
const uiDir = resolve(fileURLToPath(import.meta.url), '../../../ui');
const timedTabs = ['Overview', 'Employees', 'Workforce Intelligence', 'Attendance', 'Reports'];
// Beyond the spinner: the text a tab shows while it loads on its own once it is drawn.
const loadingText = {
  'Workforce Intelligence': 'Loading app activity...',
};

// The proxy on port 8000 in front of the fake on a free port: GET replies kept by address and
// bearer; everything else, WebSocket upgrades included, passed through.
async function startProxy(target) {
  const kept = new Map();
  let remembering = true;
  const answer = (request, response) => {
    const key = `${request.url}|${request.headers.authorization ?? ''}|${request.headers.origin ?? ''}`;
    const hit = request.method === 'GET' ? kept.get(key) : undefined;
    if (hit) {
      response.writeHead(hit.status, hit.headers);
      response.end(hit.body);
      return;
    }
    const upstream = http.request({ host: '127.0.0.1', port: target, method: request.method, path: request.url, headers: request.headers }, (reply) => {
      const chunks = [];
      reply.on('data', (chunk) => chunks.push(chunk));
      reply.on('end', () => {
        const body = Buffer.concat(chunks);
        if (remembering && request.method === 'GET' && reply.statusCode === 200) kept.set(key, { status: reply.statusCode, headers: reply.headers, body });
        response.writeHead(reply.statusCode, reply.headers);
        response.end(body);
      });
    });
    upstream.on('error', () => response.destroy());
    request.pipe(upstream);
  };
  const upgrade = (request, socket, head) => {
    const upstream = net.connect(target, '127.0.0.1', () => {
      const lines = [`${request.method} ${request.url} HTTP/1.1`, ...Object.entries(request.headers).map(([name, value]) => `${name}: ${value}`)];
      upstream.write(`${lines.join('\r\n')}\r\n\r\n`);
      upstream.write(head);
      upstream.pipe(socket);
      socket.pipe(upstream);
    });
    upstream.on('error', () => socket.destroy());
    socket.on('error', () => upstream.destroy());
  };
  // "localhost" may be ::1 first: listen on both loopback addresses, as the fake does.
  const servers = [];
  for (const host of ['127.0.0.1', '::1']) {
    const server = http.createServer(answer);
    server.on('upgrade', upgrade);
    const listening = await new Promise((done) => {
      server.once('error', () => done(false));
      server.listen(8000, host, () => done(true));
    });
    if (listening) servers.push(server);
    else if (host === '127.0.0.1') throw new Error('port 8000 is taken');
  }
  return {
    stopRemembering: () => {
      remembering = false;
    },
    kept: () => kept.size,
    close: () =>
      Promise.all(servers.map((server) => new Promise((done) => {
        server.closeAllConnections?.();
        server.close(done);
      }))),
  };
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const ms = (value) => `${value.toFixed(1)} ms`;

function pssKb(pid) {
  try {
    const match = /^Pss:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'));
    return match ? Number(match[1]) : 0;
  } catch {
    return 0;
  }
}

// Clicks the tab and resolves with the milliseconds until the frame after the tab is shown with
// its data: the spinner gone, the tab chosen, and the tab's own loads ended.
const timeTabScript = `
  const [label, loading] = arguments;
  const done = arguments[arguments.length - 1];
  const tab = [...document.querySelectorAll('[role="tab"]')].find((b) => b.textContent === label);
  if (!tab) { done(null); return; }
  const shown = () =>
    !document.querySelector('.hr-spinner') &&
    [...document.querySelectorAll('[role="tab"][aria-selected="true"]')].some((b) => b.textContent === label) &&
    // The page's content-security policy allows no eval: the check is a text to be gone.
    (!loading || !document.body.innerText.includes(loading));
  const start = performance.now();
  let spinner = false;
  let loaded = 0;
  tab.click();
  const step = () => {
    // The moment the spinner goes: the loads have ended and the console is drawn afresh.
    if (document.querySelector('.hr-spinner')) spinner = true;
    else if (spinner && !loaded) loaded = performance.now() - start;
    if (shown()) requestAnimationFrame(() => setTimeout(() => done({ total: performance.now() - start, loaded })));
    else requestAnimationFrame(step);
  };
  requestAnimationFrame(step);`;

async function openTab(app, label) {
  let took;
  try {
    took = await app.executeAsync(timeTabScript, label, loadingText[label] ?? '');
  } catch (error) {
    const shown = await app.execute('return document.body.innerText.slice(0, 600);').catch(() => '?');
    throw new Error(`the tab ${label} was not drawn: ${error.message}\n${shown}`);
  }
  if (!took) throw new Error(`no tab ${label}`);
  return took;
}

// The sizes of the UI's script chunks, gzip-compressed: built afresh into a temporary folder.
function bundleSizes() {
  const out = mkdtempSync(join(tmpdir(), 'vz-ui-bundle-'));
  execFileSync('npx', ['vite', 'build', '--outDir', out, '--emptyOutDir', '--logLevel', 'error'], { cwd: uiDir, stdio: ['ignore', 'ignore', 'inherit'] });
  const entry = /<script[^>]+src="\/?([^"]+\.js)"/.exec(readFileSync(join(out, 'index.html'), 'utf8'))?.[1];
  const files = [];
  const walk = (dir) => {
    for (const name of readdirSync(dir, { withFileTypes: true })) {
      if (name.isDirectory()) walk(join(dir, name.name));
      else if (name.name.endsWith('.js')) files.push(join(dir, name.name));
    }
  };
  walk(out);
  return files.map((file) => {
    const bytes = readFileSync(file);
    const text = bytes.toString('utf8');
    const relative = file.slice(out.length + 1);
    return {
      file: relative,
      entry: relative === entry,
      hrConsole: text.includes('HR Management Console'),
      raw: bytes.length,
      gzip: gzipSync(bytes).length,
    };
  });
}

const backend = await startBackend({ port: 0, employees });
const clock = Date.now();
backend.state.now = () => clock;
const proxy = await startProxy(backend.port);
const home = mkdtempSync(join(tmpdir(), 'vz-hr-bench-'));
const app = await launchApp({ binary, timeoutMs: 120_000, env: { XDG_DATA_HOME: join(home, 'data'), TZ: 'Asia/Colombo' } });
try {
  await app.waitFor(pageText('I Accept'), 30_000);
  await clickButton(app, 'I Accept');
  await app.waitFor(pageText('System Authentication'), 20_000);
  await clickButton(app, 'HR Management');
  await app.sendKeys(await app.findElement('input[type="email"]'), 'hr@veraro.test');
  await app.sendKeys(await app.findElement('input[type="password"]'), 'Passw0rd!');
  await clickButton(app, 'Sign In & Initialize Workspace');
  await app.waitFor(`document.querySelector('[role="tab"][aria-selected="true"]') && !document.querySelector('.hr-spinner')`, 60_000);

  // The untimed walk: every reply the timed runs ask for is then kept by the proxy.
  for (const label of [...timedTabs, 'Employees']) {
    await openTab(app, label);
    await openTab(app, 'Biometric Attendance');
  }
  proxy.stopRemembering();

  const times = new Map(timedTabs.map((label) => [label, []]));
  const loadTimes = new Map(timedTabs.map((label) => [label, []]));
  for (let run = 0; run < runs; run += 1) {
    for (const label of timedTabs) {
      await openTab(app, 'Biometric Attendance');
      await sleep(150);
      const { total, loaded } = await openTab(app, label);
      times.get(label).push(total);
      if (loaded) loadTimes.get(label).push(loaded);
    }
  }

  // Keystrokes in the employee search: from the key's event to the next frame drawn.
  await openTab(app, 'Employees');
  await app.execute(`
    window.__vzKeys = [];
    const field = document.querySelector('input[type="search"]');
    field.addEventListener('keydown', () => {
      const start = performance.now();
      requestAnimationFrame(() => setTimeout(() => window.__vzKeys.push(performance.now() - start)));
    }, { capture: true });`);
  const search = await app.findElement('input[type="search"]');
  for (const key of 'nuwan jayasinghe') {
    await app.sendKeys(search, key);
    await sleep(120);
  }
  const keys = await app.execute('return window.__vzKeys;');

  // Memory with the console on Overview, settled.
  await openTab(app, 'Overview');
  await sleep(5000);
  const pid = app.pid();
  let pss = 0;
  for (const process of descendants(pid)) pss += pssKb(process);

  console.log(`HR console, ${employees} employees with 30 days of history, ${runs} runs (proxy kept ${proxy.kept()} replies)`);
  for (const [label, values] of times) {
    const loads = loadTimes.get(label);
    const split = loads.length ? ` (spinner gone after a median ${ms(median(loads))})` : '';
    console.log(`  ${label.padEnd(24)} tab click to drawn: median ${ms(median(values))}, worst ${ms(Math.max(...values))}${split}`);
  }
  console.log(`  employee search keystroke to frame: median ${ms(median(keys))}, worst ${ms(Math.max(...keys))} (${keys.length} keys)`);
  console.log(`  PSS of all processes on Overview: ${(pss / 1024).toFixed(1)} MB`);
} finally {
  await app.close();
  await proxy.close();
  await backend.close();
}

for (const chunk of bundleSizes()) {
  const role = [chunk.entry ? 'sign-in entry' : '', chunk.hrConsole ? 'holds the HR console' : ''].filter(Boolean).join(', ') || 'other';
  console.log(`  ${chunk.file.padEnd(40)} ${(chunk.raw / 1024).toFixed(1)} KiB, gzip ${(chunk.gzip / 1024).toFixed(1)} KiB (${role})`);
}
