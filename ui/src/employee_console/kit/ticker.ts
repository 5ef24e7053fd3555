// One shared once-a-second tick for what the console shows by the wall clock's second (the
// clocks and the live dots), on the second's boundary. The web view then
// draws one frame a second for all of them instead of one for each.
type Listener = () => void;

const listeners = new Set<Listener>();
let timeout: ReturnType<typeof setTimeout> | null = null;
let interval: ReturnType<typeof setInterval> | null = null;

function tick() {
  for (const listener of Array.from(listeners)) listener();
}

function start() {
  timeout = setTimeout(() => {
    timeout = null;
    interval = setInterval(tick, 1000);
    tick();
  }, 1000 - (Date.now() % 1000));
}

function stop() {
  if (timeout !== null) clearTimeout(timeout);
  if (interval !== null) clearInterval(interval);
  timeout = null;
  interval = null;
}

// Calls `listener` at every second; returns the function that stops it.
export function everySecond(listener: Listener): () => void {
  listeners.add(listener);
  if (listeners.size === 1) start();
  return () => {
    listeners.delete(listener);
    if (listeners.size === 0) stop();
  };
}
