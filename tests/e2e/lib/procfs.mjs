// The process tree from /proc: the program and the WebKit processes it starts.
import { readdirSync, readFileSync } from 'node:fs';

// Parent pid → child pids, for every process visible now.
export function childrenMap() {
  const map = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!map.has(ppid)) map.set(ppid, []);
      map.get(ppid).push(Number(entry));
    } catch {
      // the process is gone
    }
  }
  return map;
}

export function childrenOf(pid) {
  return childrenMap().get(pid) ?? [];
}

// `pid` and all its descendants.
export function descendants(pid) {
  const map = childrenMap();
  const out = [pid];
  for (let i = 0; i < out.length; i += 1) out.push(...(map.get(out[i]) ?? []));
  return out;
}

// True while `pid` runs (a zombie counts as ended).
export function alive(pid) {
  try {
    process.kill(pid, 0);
    return !readFileSync(`/proc/${pid}/stat`, 'utf8').includes(') Z ');
  } catch {
    return false;
  }
}
