// Times whole runs of the shot's image chain (Lanczos3 to 75 %, Gaussian blur of sigma 18 with
// 117 taps on 0, 1 or 3 window regions or the whole image, alpha dropped, JPEG quality 70) on the
// same raw frames, three ways side by side: our program (screenshot_pipeline_run), the libvips
// command-line tools and ImageMagick's convert. Reports median wall time, peak memory and the
// PSNR of each result against ImageMagick's, before and after the JPEG step.
//
//   node screenshot_pipeline_compare.mjs BUILD_DIR [runs]
//
// BUILD_DIR holds tests/bench/screenshot_pipeline_run (a build with -DVZ_BUILD_BENCHMARKS=ON).
// CONVERT, COMPARE and VIPS name the tools when they are not the ones on PATH.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [buildDir, runsArg] = process.argv.slice(2);
if (!buildDir) {
  console.error('usage: node screenshot_pipeline_compare.mjs BUILD_DIR [runs]');
  process.exit(2);
}
const runs = Number(runsArg ?? 5);
const ours = join(buildDir, 'tests/bench/screenshot_pipeline_run');
const convert = process.env.CONVERT ?? 'convert';
const vips = process.env.VIPS ?? 'vips';
const compare = process.env.COMPARE ?? 'compare';
const work = mkdtempSync(join(existsSync('/dev/shm') ? '/dev/shm' : tmpdir(), 'vz-bench-'));
process.on('exit', () => rmSync(work, { recursive: true, force: true }));

// VZ_BENCH_SIZES (e.g. "1920x1080,3840x2160") narrows the frames measured.
const SIZES = (process.env.VZ_BENCH_SIZES ?? '1920x1080,3840x2160,5760x1080')
  .split(',').map((s) => s.split('x').map(Number));
const MARGIN = 8;
const RADIUS = 58; // 117 taps
const SIGMA = 18;

// The three window rectangles of the benchmark on a scaled image (as in screenshot_frames.h).
function plans(sw, sh) {
  const f = Math.floor;
  const a = [f(sw / 10), f(sh / 8), f((sw * 35) / 100), f(sh / 2)];
  const b = [f((sw * 55) / 100), f(sh / 5), f(sw / 4), f((sh * 6) / 10)];
  const c = [f((sw * 40) / 100), f((sh * 55) / 100), f(sw / 4), f(sh / 3)];
  return [
    { name: 'none', rects: [] },
    { name: 'one', rects: [a] },
    { name: 'three', rects: [a, b, c] },
    { name: 'whole', whole: true, rects: [] },
  ];
}

// A rectangle grown by the margin and cut at the image's edges, as the blur of a shot does.
function grown([x, y, w, h], sw, sh) {
  const x0 = Math.max(0, x - MARGIN);
  const y0 = Math.max(0, y - MARGIN);
  const x1 = Math.min(sw, x + w + MARGIN);
  const y1 = Math.min(sh, y + h + MARGIN);
  return [x0, y0, x1 - x0, y1 - y0];
}

// Runs a command under GNU time; returns its wall time and CPU time (user + system, ms) and its
// maximum resident set (bytes).
function timed(command, args, env = {}) {
  const stats = join(work, 'time.txt');
  const start = process.hrtime.bigint();
  execFileSync('/usr/bin/time', ['-f', '%M %U %S', '-o', stats, command, ...args], {
    env: { ...process.env, ...env },
    stdio: ['ignore', 'pipe', 'pipe'],
    maxBuffer: 1 << 26,
  });
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  const [kib, user, system] = execFileSync('tail', ['-n', '1', stats]).toString().trim()
    .split(/\s+/).map(Number);
  return { ms, cpu: (user + system) * 1000, rss: kib * 1024 };
}

function chain(commands, env) {
  let ms = 0;
  let cpu = 0;
  let rss = 0;
  for (const [command, ...args] of commands) {
    const t = timed(command, args, env);
    ms += t.ms;
    cpu += t.cpu;
    rss = Math.max(rss, t.rss);
  }
  return { ms, cpu, rss };
}

const median = (values) => [...values].sort((x, y) => x - y)[Math.floor(values.length / 2)];

function psnr(a, b) {
  try {
    execFileSync(compare, ['-metric', 'PSNR', a, b, 'null:'], { stdio: ['ignore', 'pipe', 'pipe'] });
    return Infinity; // identical images make compare exit 0 with "inf"
  } catch (error) {
    // compare exits 1 when the images differ and writes the metric to stderr.
    const text = error.stderr?.toString().trim() ?? '';
    const value = Number.parseFloat(text);
    if (Number.isNaN(value)) throw new Error(`compare failed: ${text}`);
    return value;
  }
}

function vipsCommands(frame, w, h, plan, out, ppm) {
  const sw = Math.floor((w * 75) / 100);
  const sh = Math.floor((h * 75) / 100);
  const v = (name) => join(work, `${name}.v`);
  const commands = [
    [vips, 'rawload', frame, v('t0'), String(w), String(h), '4'],
    [vips, 'resize', v('t0'), v('t1'), '0.75', '--kernel', 'lanczos3'],
  ];
  let current = v('t1');
  const blur = ['--min-ampl', '0.005']; // the mask of 117 taps at sigma 18
  if (plan.whole) {
    commands.push([vips, 'gaussblur', current, v('w'), String(SIGMA), ...blur]);
    current = v('w');
  }
  plan.rects.forEach((rect, i) => {
    const [x, y, rw, rh] = grown(rect, sw, sh);
    commands.push([vips, 'extract_area', current, v(`r${i}`), ...[x, y, rw, rh].map(String)]);
    commands.push([vips, 'gaussblur', v(`r${i}`), v(`b${i}`), String(SIGMA), ...blur]);
    commands.push([vips, 'insert', current, v(`b${i}`), v(`i${i}`), String(x), String(y)]);
    current = v(`i${i}`);
  });
  commands.push([vips, 'extract_band', current, v('rgb'), '0', '--n', '3']);
  commands.push([vips, 'jpegsave', v('rgb'), out, '--Q', '70']);
  return { commands, ppm: [vips, 'ppmsave', v('rgb'), ppm] };
}

function magickArgs(frame, w, h, plan, out) {
  const sw = Math.floor((w * 75) / 100);
  const sh = Math.floor((h * 75) / 100);
  const args = ['-size', `${w}x${h}`, '-depth', '8', `rgba:${frame}`, '-filter', 'Lanczos',
    '-resize', `${sw}x${sh}!`];
  if (plan.whole) args.push('-blur', `${RADIUS}x${SIGMA}`);
  for (const rect of plan.rects) {
    const [x, y, rw, rh] = grown(rect, sw, sh);
    args.push('(', '-clone', '0', '-crop', `${rw}x${rh}+${x}+${y}`, '+repage', '-blur',
      `${RADIUS}x${SIGMA}`, ')', '-geometry', `+${x}+${y}`, '-composite');
  }
  args.push('-alpha', 'off', '-quality', '70', out);
  return args;
}

const rows = [];
for (const [w, h] of SIZES) {
  const frame = join(work, `frame-${w}x${h}.rgba`);
  execFileSync(ours, ['frame', frame, String(w), String(h)]);
  const frameBytes = w * h * 4;
  const sw = Math.floor((w * 75) / 100);
  const sh = Math.floor((h * 75) / 100);
  for (const plan of plans(sw, sh)) {
    const spec = plan.whole ? 'whole' : plan.rects.length ? plan.rects.map((r) => r.join(',')).join(';') : 'none';
    const file = (tool, ext) => join(work, `${tool}-${w}x${h}-${plan.name}.${ext}`);
    const row = { size: `${w}x${h}`, plan: plan.name, frameBytes };

    // Ours: whole runs (one chain each), and the in-process figures of one program.
    const ourRuns = [];
    for (let i = 0; i < runs; i += 1) {
      ourRuns.push(timed(ours, ['run', frame, String(w), String(h), spec, file('ours', 'jpg'), '-', '0']));
    }
    const inProcess = JSON.parse(execFileSync(ours, ['run', frame, String(w), String(h), spec,
      file('ours', 'jpg'), file('ours', 'ppm'), String(runs)]).toString());
    row.ours = { ms: median(ourRuns.map((r) => r.ms)), cpu: median(ourRuns.map((r) => r.cpu)),
      rss: Math.max(...ourRuns.map((r) => r.rss)),
      chainMs: inProcess.median_ms, cpuMs: inProcess.cpu_median_ms, peakBytes: inProcess.peak_bytes };

    const v = vipsCommands(frame, w, h, plan, file('vips', 'jpg'), file('vips', 'ppm'));
    const vipsRuns = [];
    for (let i = 0; i < runs; i += 1) vipsRuns.push(chain(v.commands));
    execFileSync(v.ppm[0], v.ppm.slice(1));
    row.vips = { ms: median(vipsRuns.map((r) => r.ms)), cpu: median(vipsRuns.map((r) => r.cpu)),
      rss: Math.max(...vipsRuns.map((r) => r.rss)) };
    const vipsOne = [];
    for (let i = 0; i < runs; i += 1) vipsOne.push(chain(v.commands, { VIPS_CONCURRENCY: '1' }));
    row.vips1 = { ms: median(vipsOne.map((r) => r.ms)) };

    const magick = [];
    for (let i = 0; i < runs; i += 1) magick.push(timed(convert, magickArgs(frame, w, h, plan, file('im', 'jpg'))));
    execFileSync(convert, magickArgs(frame, w, h, plan, `ppm:${file('im', 'ppm')}`).filter((a) => a !== '-quality' && a !== '70'));
    row.magick = { ms: median(magick.map((r) => r.ms)), cpu: median(magick.map((r) => r.cpu)),
      rss: Math.max(...magick.map((r) => r.rss)) };
    const magickOne = [];
    for (let i = 0; i < runs; i += 1) {
      magickOne.push(timed(convert, magickArgs(frame, w, h, plan, file('im', 'jpg')), { MAGICK_THREAD_LIMIT: '1' }));
    }
    row.magick1 = { ms: median(magickOne.map((r) => r.ms)) };

    // The reference is ImageMagick's image before the JPEG step. Each JPEG is measured against
    // it too (the encoders' own DCT choices differ, so JPEG against JPEG would mostly measure
    // those).
    const reference = file('im', 'ppm');
    row.psnr = {
      oursRgb: psnr(file('ours', 'ppm'), reference),
      vipsRgb: psnr(file('vips', 'ppm'), reference),
      oursJpeg: psnr(file('ours', 'jpg'), reference),
      vipsJpeg: psnr(file('vips', 'jpg'), reference),
      magickJpeg: psnr(file('im', 'jpg'), reference),
    };
    rows.push(row);
    process.stderr.write(`${row.size} ${row.plan} done\n`);
  }
}

const f1 = (x) => x.toFixed(1);
const mb = (x) => (x / 1048576).toFixed(1);
console.log('| frame | blur | ours ms (chain / whole run) | vips ms (8 thr / 1) | convert ms (8 thr / 1) | vips÷ours | convert÷ours | ours peak ÷ frame | max RSS MiB ours / vips / convert | PSNR dB vs convert RGB: ours, vips RGB; ours, vips, convert JPEG | CPU ms of a whole run: ours / vips / convert |');
console.log('|---|---|---|---|---|---|---|---|---|---|---|');
for (const r of rows) {
  console.log(`| ${r.size} | ${r.plan} | ${f1(r.ours.chainMs)} / ${f1(r.ours.ms)} | ${f1(r.vips.ms)} / ${f1(r.vips1.ms)} | ` +
    `${f1(r.magick.ms)} / ${f1(r.magick1.ms)} | ${(r.vips.ms / r.ours.ms).toFixed(2)} | ${(r.magick.ms / r.ours.ms).toFixed(2)} | ` +
    `${(r.ours.peakBytes / r.frameBytes).toFixed(2)} | ${mb(r.ours.rss)} / ${mb(r.vips.rss)} / ${mb(r.magick.rss)} | ` +
    `${f1(r.psnr.oursRgb)}, ${f1(r.psnr.vipsRgb)}; ${f1(r.psnr.oursJpeg)}, ${f1(r.psnr.vipsJpeg)}, ${f1(r.psnr.magickJpeg)} | ${f1(r.ours.cpu)} / ${f1(r.vips.cpu)} / ${f1(r.magick.cpu)} |`);
}
writeFileSync(join(process.cwd(), 'screenshot_pipeline_compare.json'), `${JSON.stringify(rows, null, 2)}\n`);
