// One ticker for the page: everything shown by the second (the clocks, the session timer, the
// live dots) changes on the same tick, so the web view draws one frame a second for all of them.
//   - everySecond: a listener on the page's tick;
//   - everySecondFrom: the same tick, put at whole seconds after a moment (the session timer,
//     whose first second comes a full second after Start). The clocks follow that phase: they
//     are renewed every second, each showing the second it is drawn in.
// With no listener left the ticker stops and goes back to the wall clock's seconds.
// While the page is hidden (the window minimised or covered) the tick pauses: what it shows is
// computed from timestamps, so one tick as the page shows again puts every figure right at once,
// and the ticks go on at the same phase as before.
type Listener = () => void;

class PageTicker {
  readonly listeners = new Set<Listener>();
  private originMs = 0;
  private timeout: ReturnType<typeof setTimeout> | null = null;
  private interval: ReturnType<typeof setInterval> | null = null;

  tick(): void {
    for (const listener of Array.from(this.listeners)) listener();
  }

  get running(): boolean {
    return this.timeout !== null || this.interval !== null;
  }

  start(): void {
    if (this.running || this.listeners.size === 0 || document.visibilityState === 'hidden') return;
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

  // Ticks from now on at whole seconds after `originMs`.
  setOrigin(originMs: number): void {
    this.originMs = originMs;
    if (this.running) {
      this.stop();
      this.start();
    }
  }

  listen(listener: Listener): () => void {
    this.listeners.add(listener);
    this.start();
    return () => {
      this.listeners.delete(listener);
      if (this.listeners.size === 0) {
        this.stop();
        this.originMs = 0;
      }
    };
  }
}

const page = new PageTicker();
let watchingVisibility = false;

function watchVisibility() {
  if (watchingVisibility) return;
  watchingVisibility = true;
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') {
      page.stop();
    } else if (!page.running && page.listeners.size > 0) {
      page.tick();
      page.start();
    }
  });
}

// Calls `listener` on every tick of the page while it is visible, and once as it becomes visible
// again; returns the function that stops it.
export function everySecond(listener: Listener): () => void {
  watchVisibility();
  return page.listen(listener);
}

// Calls `listener` every whole second after `originMs` (a Date.now() value) while the page is
// visible, and once as it becomes visible again; the page's other listeners tick with it from
// now on. Returns the function that stops it.
export function everySecondFrom(originMs: number, listener: Listener): () => void {
  watchVisibility();
  page.setOrigin(originMs);
  return page.listen(listener);
}
