// Memory of the real program idle on its first screen: the proportional set size (PSS) of the host
// and all its descendant processes (the WebKit processes), and the host's own resident size.
//   node tests/bench/memory.mjs <binary> [settle-seconds]
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';
import { descendants } from '../e2e/lib/procfs.mjs';

const binary = process.argv[2] ?? process.env.VZ_APP_BINARY;
const settle = Number(process.argv[3] ?? 8);

function field(pid, file, name) {
  try {
    const text = readFileSync(`/proc/${pid}/${file}`, 'utf8');
    const match = new RegExp(`^${name}:\\s+(\\d+) kB`, 'm').exec(text);
    return match ? Number(match[1]) : 0;
  } catch {
    return 0;
  }
}

function name(pid) {
  try {
    return readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
  } catch {
    return '?';
  }
}

const child = spawn(binary, [], { stdio: 'ignore' });
await sleep(settle * 1000);
let total = 0;
for (const pid of descendants(child.pid)) {
  const pss = field(pid, 'smaps_rollup', 'Pss');
  total += pss;
  console.log(`${String(pid).padStart(7)} ${name(pid).padEnd(20)} PSS ${(pss / 1024).toFixed(1)} MB`);
}
const rss = field(child.pid, 'status', 'VmRSS');
console.log(`all processes: PSS ${(total / 1024).toFixed(1)} MB; host resident ${(rss / 1024).toFixed(1)} MB`);
child.kill('SIGTERM');
