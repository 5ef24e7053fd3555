// Once-a-second ticks for what the console shows by the second:
//   - everySecond: the wall clock's second, one shared tick for the clocks and the live dots, so
//     that the web view draws one frame a second for all of them instead of one for each;
//   - everySecondFrom: whole seconds after a moment of its own (the session timer, whose first
//     second comes a full second after Start).
// While the page is hidden (the window minimised or covered) every tick pauses: what they show is
// computed from timestamps, so one tick as the page shows again puts every figure right at once,
// and the ticks go on at the same phase as before.
type Listener = () => void;

class SecondTicker {
  readonly listeners = new Set<Listener>();
  private timeout: ReturnType<typeof setTimeout> | null = null;
  private interval: ReturnType<typeof setInterval> | null = null;

  constructor(private readonly originMs: number) {}

  tick(): void {
    for (const listener of Array.from(this.listeners)) listener();
  }

  get running(): boolean {
    return this.timeout !== null || this.interval !== null;
  }

  start(): void {
    if (this.running || document.visibilityState === 'hidden') return;
    const intoSecond = (((Date.now() - this.originMs) % 1000) + 1000) % 1000;
    this.timeout = setTimeout(() => {
      this.timeout = null;
      this.interval = setInterval(() => this.tick(), 1000);
      this.tick();
    }, 1000 - intoSecond);
  }

  stop(): void {
    if (this.timeout !== null) clearTimeout(this.timeout);
    if (this.interval !== null) clearInterval(this.interval);
    this.timeout = null;
    this.interval = null;
  }
}

// The tickers that have listeners, told when the page is hidden or shown.
const active = new Set<SecondTicker>();
let watchingVisibility = false;

function onVisibilityChange() {
  for (const ticker of Array.from(active)) {
    if (document.visibilityState === 'hidden') {
      ticker.stop();
    } else if (!ticker.running) {
      ticker.tick();
      ticker.start();
    }
  }
}

function listen(ticker: SecondTicker, listener: Listener): () => void {
  if (!watchingVisibility) {
    watchingVisibility = true;
    document.addEventListener('visibilitychange', onVisibilityChange);
  }
  ticker.listeners.add(listener);
  if (ticker.listeners.size === 1) {
    active.add(ticker);
    ticker.start();
  }
  return () => {
    ticker.listeners.delete(listener);
    if (ticker.listeners.size === 0) {
      active.delete(ticker);
      ticker.stop();
    }
  };
}

const wallClock = new SecondTicker(0);

// Calls `listener` at every second of the wall clock while the page is visible, and once as it
// becomes visible again; returns the function that stops it.
export function everySecond(listener: Listener): () => void {
  return listen(wallClock, listener);
}

// Calls `listener` every whole second after `originMs` (a Date.now() value) while the page is
// visible, and once as it becomes visible again; returns the function that stops it.
export function everySecondFrom(originMs: number, listener: Listener): () => void {
  return listen(new SecondTicker(originMs), listener);
}
