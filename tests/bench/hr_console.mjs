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
//
// Then the console idle: open on Overview, nothing touched, with the biometric module connected
// (this computer trusted, so that it connects again after each load) to the fake terminal server
// with automatic synchronisation off, first for the fake organisation and then for the 500
// employees: CPU per process over `idle-minutes`, beside the platform's floor (floor.py, see
// process-cost.mjs) measured over the same minutes in a window next to the program's, and the
// ratio of the two. The terminal server listens on port 81, so this part needs root; without it
// the module stays unconnected and the run says so.
//
// With `--before BINARY` (another build of the program, for example today's) both programs run
// at the same time against the same proxy and the timed runs alternate between them, so both see
// the same load; the tab times, the keystrokes and the PSS are printed side by side. Beside them,
// each tab's floor, measured in the program under test in the same runs: the tab's final page as
// static HTML put in place of the console, after the requests the tab made, answered and parsed
// as JSON (the data path), to the next frame drawn.
//   VZ_TEST_SCREEN=2880x1080x24 scripts/with-test-env.sh node tests/bench/hr_console.mjs <binary> \
//     [runs] [idle-minutes] [--floor PATH] [--before BINARY]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { openBiometricTab, trustThisComputer } from '../e2e/lib/biometric-app.mjs';
import { windowIds } from '../e2e/lib/employee-app.mjs';
import { signInHr } from '../e2e/lib/hr-app.mjs';
import { descendants } from '../e2e/lib/procfs.mjs';
import { startBackend } from '../fakes/backend.mjs';
import { startTerminalServer } from '../fakes/terminal-server.mjs';
import { besideFloor, costRows, floorArgument, launchBuilds, loadNow, optionArgument, printRows, sideBySide, snapshot, startFloor, totalCpu } from './process-cost.mjs';

const { script: floorScript, args: rest } = floorArgument(process.argv.slice(2));
const { value: beforeBinary, args } = optionArgument(rest, '--before');
const binary = args[0] ?? process.env.VZ_APP_BINARY;
const runs = Number(args[1] ?? 10);
const idleMinutes = Number(args[2] ?? 3);
const canBindLowPorts = process.getuid?.() === 0;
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
  const paths = [];
  let remembering = true;
  const answer = (request, response) => {
    paths.push(request.url.split('?')[0]);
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
    // How many requests for `path` the program made, answered from memory or not.
    count: (path) => paths.filter((p) => p === path).length,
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
  performance.clearResourceTimings();
  const start = performance.now();
  let spinner = false;
  let loaded = 0;
  // Where the time goes: the last reply of the tab's requests received, and the end of the script
  // task that put the console back in place of the spinner (parsing, React's render and commit).
  let committed = 0;
  const observer = new MutationObserver(() => {
    if (document.querySelector('.hr-spinner')) spinner = true;
    else if (spinner && !committed) committed = performance.now() - start;
  });
  observer.observe(document.getElementById('root'), { childList: true, subtree: true });
  tab.click();
  const step = () => {
    // The moment the spinner goes: the loads have ended and the console is drawn afresh.
    if (document.querySelector('.hr-spinner')) spinner = true;
    else if (spinner && !loaded) loaded = performance.now() - start;
    if (shown()) requestAnimationFrame(() => setTimeout(() => {
      observer.disconnect();
      // The tab's own loads: the requests sent before the console came back (the header's, the
      // module's and the tab's later requests start after it).
      const replies = performance.getEntriesByType('resource')
        .filter((e) => e.initiatorType === 'fetch' && e.startTime - start < committed)
        .map((e) => e.responseEnd - start);
      done({ total: performance.now() - start, loaded, committed, replied: replies.length ? Math.max(...replies) : 0 });
    }));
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

// Records the requests the page makes through its own fetch from now on, for the tab's floor.
const recordRequestsScript = `
  if (!window.__vzFetch) {
    window.__vzFetch = window.fetch;
    window.fetch = (url, init = {}) => {
      window.__vzCalls?.push({ url: String(url), headers: Object.fromEntries(new Headers(init.headers ?? {})) });
      return window.__vzFetch(url, init);
    };
  }
  window.__vzCalls = [];`;

// Keeps the tab as drawn (the console's markup) and the GET requests its load made.
const keepFloorScript = `
  const [label] = arguments;
  window.__vzFloor = window.__vzFloor ?? {};
  const root = document.getElementById('root');
  window.__vzFloor[label] = { html: root.innerHTML, calls: (window.__vzCalls ?? []).slice() };
  window.__vzCalls = null;
  return window.__vzFloor[label].calls.length;`;

// The floor of a tab: its requests answered and parsed, then its final page put in place of the
// console as static HTML, to the frame after it is drawn. The console comes back afterwards.
const timeFloorScript = `
  const [label] = arguments;
  const done = arguments[arguments.length - 1];
  const kept = window.__vzFloor?.[label];
  if (!kept) { done(null); return; }
  const root = document.getElementById('root');
  const start = performance.now();
  Promise.all(kept.calls.map((c) => window.__vzFetch(c.url, { headers: c.headers }).then((r) => r.json()))).then(() => {
    const page = document.createElement('div');
    page.innerHTML = kept.html;
    root.style.display = 'none';
    document.body.append(page);
    requestAnimationFrame(() => setTimeout(() => {
      const took = performance.now() - start;
      page.remove();
      root.style.display = '';
      done(took);
    }));
  });`;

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

// Signed in as HR with the first tab's loads ended; a loaded machine may take long for each screen.
async function signIn(app, email = 'hr@veraro.test') {
  await signInHr(app, { email, timeoutMs: 120_000 });
  await app.waitFor(`!document.querySelector('.hr-spinner')`, 120_000);
}

const terminal = canBindLowPorts ? await startTerminalServer({ port: 81 }) : null;
const idleResults = [];

// Unlocks the biometric module with the HR password and trusts this computer, so that the module
// connects again by itself each time a load builds the console afresh. Without the terminal
// server (no root) it stays unconnected.
async function connectModule(app, backend) {
  if (!terminal) return false;
  backend.state.biometric.settings.auto_sync_enabled = false;
  await openBiometricTab(app);
  await trustThisComputer(app);
  return true;
}

// Opens Overview (the console is built afresh and the module connects again and runs its
// synchronisation after the connection), lets it settle, then measures the program and the floor
// beside it over the idle minutes. `count(path)` tells how many requests for a path the backend saw.
async function idleOnOverview(app, backend, count, label, connected) {
  const unlocks = count('/biometric/local-connector/auto-unlock');
  const synchronised = backend.state.biometric.snapshots.length;
  await openTab(app, 'Overview');
  const deadline = Date.now() + 60_000;
  while (connected && (count('/biometric/local-connector/auto-unlock') <= unlocks || backend.state.biometric.snapshots.length <= synchronised)) {
    if (Date.now() > deadline) throw new Error('the module did not connect again after the load');
    await sleep(200);
  }
  const [appWindow] = await windowIds('Veraro Zuzova');
  const floor = await startFloor(floorScript);
  try {
    await sideBySide(appWindow, floor);
    await sleep(20_000);
    const load = loadNow();
    const refreshes = count('/biometric/overview');
    const before = snapshot(app.pid());
    const floorBefore = snapshot(floor.pid);
    const started = Date.now();
    await sleep(idleMinutes * 60_000);
    const seconds = (Date.now() - started) / 1000;
    const rows = costRows(before, snapshot(app.pid()), seconds);
    const floorRows = costRows(floorBefore, snapshot(floor.pid), seconds);
    const result = { label, rows, floor: floorRows, load: [load, loadNow()] };
    idleResults.push(result);
    const module = connected ? 'the biometric module connected, automatic synchronisation off' : 'the biometric module NOT connected (no root for port 81)';
    console.log(`\n== HR console on Overview, nothing touched, ${label}, ${module}: ${(seconds / 60).toFixed(1)} min, load average ${result.load[0].toFixed(1)} → ${result.load[1].toFixed(1)}`);
    console.log('   the program');
    printRows(rows, { memory: false });
    console.log(`        all              CPU ${totalCpu(rows).toFixed(3).padStart(6)} %  (${count('/biometric/overview') - refreshes} module overview refreshes)`);
    console.log('   the floor, over the same minutes');
    printRows(floorRows, { memory: false });
    console.log(`        all              CPU ${totalCpu(floorRows).toFixed(3).padStart(6)} %`);
    console.log(`   ${besideFloor(rows, floorRows)}`);
  } finally {
    await floor.close();
  }
}

// Leaves no credential behind for the next launch, whose backend would not know it.
const forgetComputer = (app) => app.invoke('clear_biometric_connector_credential').catch(() => {});

const backend = await startBackend({ port: 0, employees });
const clock = Date.now();
backend.state.now = () => clock;
const proxy = await startProxy(backend.port);
const launching = { prefix: 'vz-hr-bench-', timeoutMs: 120_000 };
// The one the program under test is compared with, then the program under test.
const programs = await launchBuilds([...(beforeBinary ? [{ name: 'today', binary: beforeBinary }] : []), { name: 'new', binary }], [], launching);
const { app } = programs.at(-1);
const column = (values) => (values.length ? `${ms(median(values)).padStart(9)} / ${ms(Math.max(...values)).padStart(9)}` : ''.padStart(21));

// Keystrokes in the employee search: from the key's event to the next frame drawn, the same
// key to each program in turn.
async function timeKeystrokes(list) {
  const fields = [];
  for (const program of list) {
    await openTab(program, 'Employees');
    await program.execute(`
      window.__vzKeys = [];
      const field = document.querySelector('input[type="search"]');
      field.addEventListener('keydown', () => {
        const start = performance.now();
        requestAnimationFrame(() => setTimeout(() => window.__vzKeys.push(performance.now() - start)));
      }, { capture: true });`);
    fields.push(await program.findElement('input[type="search"]'));
  }
  for (const key of 'nuwan jayasinghe') {
    for (const [index, program] of list.entries()) {
      await program.sendKeys(fields[index], key);
      await sleep(120);
    }
  }
  return Promise.all(list.map((program) => program.execute('return window.__vzKeys;')));
}

try {
  // One live session per account: the program compared with signs in as the second HR account.
  for (const { app: program } of programs) await signIn(program, program === app ? 'hr@veraro.test' : 'hr2@veraro.test');

  // The untimed walk: every reply the timed runs ask for is then kept by the proxy. The program
  // under test keeps each tab's page and requests for its floor.
  for (const { app: program } of programs) {
    for (const label of [...timedTabs, 'Employees']) {
      if (program === app) await program.execute(recordRequestsScript);
      await openTab(program, label);
      if (program === app) await program.execute(keepFloorScript, label);
      await openTab(program, 'Biometric Attendance');
    }
  }
  proxy.stopRemembering();

  const empty = () => new Map(timedTabs.map((label) => [label, []]));
  for (const program of programs) Object.assign(program, { times: empty(), loadTimes: empty(), phases: empty() });
  const floors = empty();
  for (let run = 0; run < runs; run += 1) {
    for (const label of timedTabs) {
      for (const program of programs) {
        await openTab(program.app, 'Biometric Attendance');
        await sleep(150);
        const { total, loaded, committed, replied } = await openTab(program.app, label);
        program.times.get(label).push(total);
        if (loaded) program.loadTimes.get(label).push(loaded);
        if (committed) program.phases.get(label).push({ replied, committed, total });
      }
      await sleep(150);
      const floor = await app.executeAsync(timeFloorScript, label);
      if (floor !== null) floors.get(label).push(floor);
    }
  }

  const keys = await timeKeystrokes(programs.map((p) => p.app));
  programs.forEach((program, index) => Object.assign(program, { keys: keys[index] }));

  // Memory with the console on Overview, settled.
  for (const program of programs) await openTab(program.app, 'Overview');
  await sleep(5000);
  for (const program of programs) {
    program.pss = 0;
    for (const process of descendants(program.app.pid())) program.pss += pssKb(process);
  }

  console.log(`HR console, ${employees} employees with 30 days of history, ${runs} runs (proxy kept ${proxy.kept()} replies), load average ${loadNow().toFixed(1)}`);
  console.log(`  tab click to drawn, median / worst${programs.map((p) => `   ${p.name.padStart(21)}`).join('')}   floor (median)   new ÷ floor`);
  for (const label of timedTabs) {
    const floor = floors.get(label);
    const newTimes = programs.at(-1).times.get(label);
    const ratio = floor.length ? `${(median(newTimes) / median(floor)).toFixed(2)}`.padStart(11) : '';
    const cells = programs.map((p) => `   ${column(p.times.get(label))}`).join('');
    console.log(`  ${label.padEnd(34)}${cells}   ${(floor.length ? ms(median(floor)) : '').padStart(14)}   ${ratio}`);
  }
  // The medians of the phases: the click to the last reply received, from there to the end of
  // the script that put the console back (parsing, React), and from there to the frame drawn
  // (style, layout, paint).
  for (const program of programs) {
    console.log(`  ${program.name}: where it goes (medians): replies received, then script, then drawing`);
    for (const label of timedTabs) {
      const phases = program.phases.get(label);
      const loads = program.loadTimes.get(label);
      if (!phases.length) continue;
      const replied = median(phases.map((p) => p.replied));
      const script = median(phases.map((p) => p.committed - Math.min(p.replied, p.committed)));
      const drawing = median(phases.map((p) => p.total - p.committed));
      console.log(`    ${label.padEnd(24)} ${ms(replied).padStart(9)}  + ${ms(script).padStart(9)}  + ${ms(drawing).padStart(9)}   (spinner gone after ${loads.length ? ms(median(loads)) : '?'})`);
    }
  }
  console.log(`  employee search keystroke to frame${programs.map((p) => `   ${column(p.keys)}`).join('')}`);
  console.log(`  PSS of all processes on Overview  ${programs.map((p) => `   ${`${(p.pss / 1024).toFixed(1)} MB`.padStart(21)}`).join('')}`);

  if (idleMinutes > 0) {
    // The idle console is measured for the program under test only.
    for (const program of programs.slice(0, -1)) await program.app.close();
    programs.splice(0, programs.length - 1);
    const connected = await connectModule(app, backend);
    await idleOnOverview(app, backend, proxy.count, `${employees} employees`, connected);
  }
} finally {
  for (const { app: program } of programs) {
    await forgetComputer(program);
    await program.close();
  }
  await proxy.close();
  await backend.close();
}

// The fake organisation (the fake's own small staff), answered by the fake itself.
if (idleMinutes > 0) {
  const small = await startBackend({ port: 8000 });
  const [{ app: again }] = await launchBuilds([{ binary }], [], launching);
  try {
    await signIn(again);
    const connected = await connectModule(again, small);
    const count = (path) => small.requests().filter((r) => r.path === path).length;
    await idleOnOverview(again, small, count, 'the fake organisation', connected);
  } finally {
    await forgetComputer(again);
    await again.close();
    await small.close();
  }
  console.log('\nsummary, HR console idle on Overview (CPU as a share of one core over all processes; the floor over the same minutes):');
  for (const r of idleResults) {
    console.log(`  ${r.label.padEnd(22)} ${besideFloor(r.rows, r.floor)}  (load average ${r.load[0].toFixed(1)} → ${r.load[1].toFixed(1)})`);
  }
}
await terminal?.close();

for (const chunk of bundleSizes()) {
  const role = [chunk.entry ? 'sign-in entry' : '', chunk.hrConsole ? 'holds the HR console' : ''].filter(Boolean).join(', ') || 'other';
  console.log(`  ${chunk.file.padEnd(40)} ${(chunk.raw / 1024).toFixed(1)} KiB, gzip ${(chunk.gzip / 1024).toFixed(1)} KiB (${role})`);
}
