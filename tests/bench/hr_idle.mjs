// The HR console open on Overview, nothing touched, against the fake organisation: CPU per
// process over `idle-minutes` beside the platform's floor (floor.py, see process-cost.mjs) over the
// same minutes, the ratio of the two, and what each window redrew meanwhile (repaint-trace.mjs:
// frames, pixels, the rectangles redrawn most and what is in them). With `--baseline BINARY` a
// second build (today's, built apart) runs beside the first at the same time, signed in as the
// other HR user, so both builds are measured against the same floor under the same load.
// As root the biometric module is connected to the fake terminal server on port 81 (this
// computer trusted, automatic synchronisation off), as the console's frame keeps it on every tab;
// without root it stays unconnected and the run says so.
//   VZ_TEST_SCREEN=4320x1080x24 scripts/with-test-env.sh node tests/bench/hr_idle.mjs <binary> \
//     [idle-minutes] [--baseline BINARY] [--floor PATH]
import { setTimeout as sleep } from 'node:timers/promises';
import { openBiometricTab, trustThisComputer } from '../e2e/lib/biometric-app.mjs';
import { openHrTab, signInHr } from '../e2e/lib/hr-app.mjs';
import { windowsByPid } from '../e2e/lib/x11.mjs';
import { startBackend } from '../fakes/backend.mjs';
import { startTerminalServer } from '../fakes/terminal-server.mjs';
import { besideFloor, costRows, floorArgument, inARow, launchBuilds, loadNow, optionArgument, printRows, snapshot, startFloor, totalCpu } from './process-cost.mjs';
import { printDamage, summarise, traceDamage } from './repaint-trace.mjs';

const { script: floorScript, args: rest } = floorArgument(process.argv.slice(2));
const { value: baselineBinary, args } = optionArgument(rest, '--baseline');
const binary = args[0] ?? process.env.VZ_APP_BINARY;
const idleMinutes = Number(args[1] ?? 3);
const canBindLowPorts = process.getuid?.() === 0;

const builds = [{ label: 'new build', binary, email: 'hr@veraro.test' }];
if (baselineBinary) builds.push({ label: "today's build", binary: baselineBinary, email: 'hr2@veraro.test' });

const backend = await startBackend({ port: 8000 });
backend.state.biometric.settings.auto_sync_enabled = false;
const terminal = canBindLowPorts ? await startTerminalServer({ port: 81 }) : null;
const count = (path) => backend.requests().filter((r) => r.path === path).length;
const programs = [];
let floor = null;
try {
  await launchBuilds(builds, programs, { prefix: 'vz-hr-idle-', timeoutMs: 120_000 });
  for (const [i, p] of programs.entries()) {
    await signInHr(p.app, { email: p.email });
    // The first program trusts this computer; the credential is in the session's keyring, so the
    // module connects by itself each time a load builds a console afresh, the second's included.
    await openBiometricTab(p.app);
    if (terminal && i === 0) await trustThisComputer(p.app);
    // Overview again (a change of tab): the console is built afresh and the module connects again.
    const unlocks = count('/biometric/local-connector/auto-unlock');
    await openHrTab(p.app, 'Overview', 'true');
    const deadline = Date.now() + 60_000;
    while (terminal && count('/biometric/local-connector/auto-unlock') <= unlocks) {
      if (Date.now() > deadline) throw new Error(`the module of ${p.label} did not connect again after the load`);
      await sleep(200);
    }
    [p.window] = (await windowsByPid('Veraro Zuzova')).get(p.pid) ?? [];
    if (!p.window) throw new Error(`no window of ${p.label}`);
  }
  floor = await startFloor(floorScript);
  await inARow([...programs.map((p) => p.window), floor.windowId]);
  await sleep(20_000);

  const load = loadNow();
  const refreshes = count('/biometric/overview');
  const before = programs.map((p) => snapshot(p.pid));
  const floorBefore = snapshot(floor.pid);
  const trace = traceDamage([...programs.map((p) => p.window), floor.windowId]);
  const started = Date.now();
  await sleep(idleMinutes * 60_000);
  const seconds = (Date.now() - started) / 1000;
  const rows = programs.map((p, i) => costRows(before[i], snapshot(p.pid), seconds));
  const floorRows = costRows(floorBefore, snapshot(floor.pid), seconds);
  const damage = await trace.stop();
  const module = terminal ? 'the biometric module connected, automatic synchronisation off' : 'the biometric module NOT connected (no root for port 81)';
  console.log(`== HR console on Overview, nothing touched, the fake organisation, ${module}: ${(seconds / 60).toFixed(1)} min, load average ${load.toFixed(1)} → ${loadNow().toFixed(1)}`);
  console.log(`   ${count('/biometric/overview') - refreshes} module overview refreshes over all programs`);
  for (const [i, p] of programs.entries()) {
    console.log(`   ${p.label}`);
    printRows(rows[i], { memory: false });
    console.log(`        all              CPU ${totalCpu(rows[i]).toFixed(3).padStart(6)} %`);
  }
  console.log('   the floor, over the same minutes');
  printRows(floorRows, { memory: false });
  console.log(`        all              CPU ${totalCpu(floorRows).toFixed(3).padStart(6)} %`);
  console.log('   what each window redrew (X DAMAGE: frames, pixels, the rectangles redrawn most)');
  const redrawn = [];
  for (const [i, p] of programs.entries()) {
    redrawn.push(summarise(damage.perWindow[i], damage.seconds));
    await printDamage(p.label, redrawn[i], p.app);
  }
  const floorDamage = summarise(damage.perWindow.at(-1), damage.seconds);
  await printDamage('the floor', floorDamage, null);
  console.log('\nsummary, HR console idle on Overview (CPU as a share of one core over all processes; the floor over the same minutes):');
  for (const [i, p] of programs.entries()) {
    console.log(
      `  ${p.label.padEnd(14)} ${besideFloor(rows[i], floorRows)}; redrawn ${redrawn[i].framesPerSecond.toFixed(2)} frames and ` +
        `${Math.round(redrawn[i].pixelsPerSecond).toLocaleString('en')} px a second`,
    );
  }
  console.log(`  the floor      redrawn ${floorDamage.framesPerSecond.toFixed(2)} frames and ${Math.round(floorDamage.pixelsPerSecond).toLocaleString('en')} px a second (load average ${load.toFixed(1)} → ${loadNow().toFixed(1)})`);
} finally {
  await floor?.close();
  // Leaves no credential behind for the next launch, whose backend would not know it.
  if (programs[0]) await programs[0].app.invoke('clear_biometric_connector_credential').catch(() => {});
  for (const p of programs) await p.app.close();
  await terminal?.close();
  await backend.close();
}
