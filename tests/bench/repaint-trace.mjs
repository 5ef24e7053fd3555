// What a window redraws, frame by frame: damage-trace.c (the X server's DAMAGE reports) run on
// the program's and the floor's windows over the same seconds, summed up per frame, and each
// distinct redrawn rectangle named by the page's elements that lie in it.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

let tool = null;

// Builds the tracer once per run (it needs libx11-dev and libxdamage-dev).
function tracer() {
  if (tool) return tool;
  tool = join(mkdtempSync(join(tmpdir(), 'vz-damage-')), 'damage-trace');
  const source = fileURLToPath(new URL('./damage-trace.c', import.meta.url));
  execFileSync('cc', ['-O2', '-o', tool, source, '-lXdamage', '-lXfixes', '-lX11']);
  return tool;
}

// Starts tracing the windows; `stop()` resolves with one list of {t, x, y, w, h} per window.
export function traceDamage(windowIds) {
  const child = spawn(tracer(), ['0', ...windowIds.map(String)], { stdio: ['ignore', 'pipe', 'inherit'] });
  let out = '';
  child.stdout.on('data', (chunk) => (out += chunk));
  const startedAt = Date.now();
  return {
    stop: () =>
      new Promise((done) => {
        child.once('exit', () => {
          const perWindow = windowIds.map(() => []);
          for (const line of out.split('\n')) {
            const [index, t, x, y, w, h] = line.split(' ').map(Number);
            if (line && perWindow[index]) perWindow[index].push({ t, x, y, w, h });
          }
          done({ seconds: (Date.now() - startedAt) / 1000, perWindow });
        });
        child.kill('SIGTERM');
      }),
  };
}

// Rectangles reported within a few milliseconds of each other belong to one frame.
export function frames(rects, gapMs = 8) {
  const out = [];
  for (const r of rects) {
    const last = out.at(-1);
    if (last && r.t - last.end <= gapMs) {
      last.rects.push(r);
      last.end = r.t;
    } else out.push({ start: r.t, end: r.t, rects: [r] });
  }
  return out;
}

const area = (r) => r.w * r.h;
const key = (r) => `${r.w}x${r.h}+${r.x}+${r.y}`;

// Frames per second, pixels redrawn per second and per frame, and the distinct rectangles by
// how often they were redrawn.
export function summarise(rects, seconds) {
  const list = frames(rects);
  const pixels = rects.reduce((total, r) => total + area(r), 0);
  const counts = new Map();
  for (const r of rects) {
    const k = key(r);
    const seen = counts.get(k) ?? { rect: r, count: 0 };
    seen.count += 1;
    counts.set(k, seen);
  }
  return {
    frames: list.length,
    framesPerSecond: list.length / seconds,
    pixelsPerSecond: pixels / seconds,
    pixelsPerFrame: list.length ? pixels / list.length : 0,
    rects: [...counts.values()].sort((a, b) => b.count * area(b.rect) - a.count * area(a.rect)),
  };
}

// The page's elements inside a rectangle of the window (the web view fills the window): the
// outermost elements that lie wholly in it, by tag, class and text.
const nameScript = `
  const [x, y, w, h] = arguments;
  const inside = (b) => b.width > 0 && b.height > 0 && b.left >= x - 1 && b.top >= y - 1 && b.right <= x + w + 1 && b.bottom <= y + h + 1;
  const found = [];
  const walk = (element) => {
    for (const child of element.children) {
      if (inside(child.getBoundingClientRect())) {
        const text = (child.textContent || '').trim().replace(/\\s+/g, ' ').slice(0, 40);
        found.push(child.tagName.toLowerCase() + (child.className && typeof child.className === 'string' ? '.' + child.className.trim().split(/\\s+/).join('.') : '') + (text ? ' "' + text + '"' : ''));
      } else walk(child);
    }
  };
  walk(document.body);
  const at = document.elementFromPoint(x + w / 2, y + h / 2);
  return { inside: found.slice(0, 4), more: Math.max(0, found.length - 4), centre: at ? at.tagName.toLowerCase() + '.' + String(at.className || '') : '' };`;

export async function printDamage(label, summary, app, { limit = 8 } = {}) {
  console.log(
    `   ${label}: ${summary.frames} frames (${summary.framesPerSecond.toFixed(2)} a second), ` +
      `${Math.round(summary.pixelsPerSecond).toLocaleString('en')} px redrawn a second, ` +
      `${Math.round(summary.pixelsPerFrame).toLocaleString('en')} px a frame`,
  );
  for (const { rect, count } of summary.rects.slice(0, limit)) {
    let what = '';
    if (app) {
      const named = await app.execute(nameScript, rect.x, rect.y, rect.w, rect.h).catch(() => null);
      if (named) what = `  ${named.inside.join(', ') || `(inside ${named.centre})`}${named.more ? ` and ${named.more} more` : ''}`;
    }
    console.log(`     ${String(count).padStart(4)} × ${key(rect).padEnd(20)} ${String(area(rect)).padStart(8)} px${what}`);
  }
}
