// One shared once-a-second tick for what the console shows by the wall clock's second (the
// clocks and the live dots), on the second's boundary. The web view then
// draws one frame a second for all of them instead of one for each.
// While the page is hidden (the window minimised or covered) the tick pauses: what it shows is
// computed from timestamps, so one tick as the page shows again puts every figure right at once.
type Listener = () => void;

const listeners = new Set<Listener>();
let timeout: ReturnType<typeof setTimeout> | null = null;
let interval: ReturnType<typeof setInterval> | null = null;
let watchingVisibility = false;

function tick() {
  for (const listener of Array.from(listeners)) listener();
}

function start() {
  if (timeout !== null || interval !== null || document.visibilityState === 'hidden') return;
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

function onVisibilityChange() {
  if (listeners.size === 0) return;
  if (document.visibilityState === 'hidden') {
    stop();
  } else if (timeout === null && interval === null) {
    tick();
    start();
  }
}

// Calls `listener` at every second while the page is visible, and once as it becomes visible
// again; returns the function that stops it.
export function everySecond(listener: Listener): () => void {
  if (!watchingVisibility) {
    watchingVisibility = true;
    document.addEventListener('visibilitychange', onVisibilityChange);
  }
  listeners.add(listener);
  if (listeners.size === 1) start();
  return () => {
    listeners.delete(listener);
    if (listeners.size === 0) stop();
  };
}
