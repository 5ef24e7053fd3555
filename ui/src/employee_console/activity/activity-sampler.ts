// Samples the foreground window and the idle time while tracked time runs, keeps the activity
// rows and the idle figures, and hands each segment and idle period to the user's outbox, which
// keeps and sends them. Lengths are measured on the monotonic clock.
import { monotonicMs } from '../../shared/clock';
import type { Outbox } from '../../shared/outbox/outbox';
import { toDateKey } from '../../shared/time';
import { type ConsoleDeps, type SharedSession } from '../kit/console-deps';
import { Store } from '../kit/store';
import {
  type ActivityRow,
  type OpenSegment,
  type SampleResult,
  activeApplicationText,
  applyWindowSample,
  closeSegment,
  historyActivityRows,
  openSeconds,
} from './activity-segments';
import { employeeTrackingIntervals as intervals } from '../kit/tracking-intervals';

export interface ActivityView {
  rows: ActivityRow[];
  activeAppText: string;
  currentIdleSeconds: number;
  idleTodaySeconds: number;
}

interface SamplingRun {
  ended: boolean;
  inIdle: boolean;
  // Monotonic time of the last input of the idle stretch.
  idleStartMono: number | null;
  lastShown: number;
  startInFlight: boolean;
  timers: ReturnType<typeof setInterval>[];
}

function numberOrZero(value: unknown): number {
  const n = typeof value === 'number' ? value : Number(value);
  return Number.isFinite(n) ? n : 0;
}

export class ActivitySampler {
  readonly view = new Store<ActivityView>({
    rows: [],
    activeAppText: '',
    currentIdleSeconds: 0,
    idleTodaySeconds: 0,
  });
  // The application of the latest sample; a screenshot without an application takes it.
  lastAppName = '';
  private open: OpenSegment | null = null;
  // The outbox entry of the open segment, and the session it is counted in.
  private openId = '';
  private openSessionId: SharedSession['sessionId'] = null;
  private idleTodaySum = 0;
  private idleDay = '';
  private run: SamplingRun | null = null;
  private tracking = false;
  private ended = false;
  private unlistenIdle: (() => void) | null = null;

  constructor(
    private readonly deps: ConsoleDeps,
    private readonly session: SharedSession,
    private readonly outbox: Outbox,
  ) {}

  mount(): void {
    if (this.ended || this.unlistenIdle) return;
    this.unlistenIdle = this.outbox.onIdleEnded((duration) => {
      this.idleTodaySum += duration;
      this.view.set({ idleTodaySeconds: this.idleTodaySum });
    });
  }

  // An ended sampler hands nothing more to the outbox: what it held open was closed by the
  // console's own end before.
  unmount(): void {
    this.endRun();
    this.ended = true;
    this.unlistenIdle?.();
    this.unlistenIdle = null;
  }

  // Tracking (or the token) changed: the previous run ends and a new one starts.
  setTracking(tracking: boolean): void {
    this.tracking = tracking;
    this.restart();
  }

  restart(): void {
    if (this.ended) return;
    this.endRun();
    if (!this.tracking) {
      this.endHeldIdle();
      this.closeOpenSegment();
      void this.flushActivityBuffer();
      return;
    }
    const run: SamplingRun = {
      ended: false,
      inIdle: false,
      idleStartMono: null,
      lastShown: 0,
      startInFlight: false,
      timers: [],
    };
    this.run = run;
    void this.pollActiveWindow(run);
    void this.pollIdleTime(run);
    run.timers.push(
      setInterval(() => void this.pollActiveWindow(run), intervals.activeWindowPollMs),
      setInterval(() => void this.pollIdleTime(run), intervals.idlePollMs),
    );
  }

  private endRun(): void {
    const run = this.run;
    if (!run) return;
    this.run = null;
    run.timers.forEach(clearInterval);
    run.ended = true;
    if (run.inIdle) this.endHeldIdle();
  }

  // Ends the idle period held, if any: the outbox sends its end.
  endHeldIdle(): void {
    if (this.session.idleId === null) return;
    const id = this.session.idleId as string;
    this.session.idleId = null;
    this.outbox.endIdle(id);
  }

  private applySegments(result: SampleResult, nowMono: number): void {
    if (this.open && result.open !== this.open) {
      // The segment that was open is closed now: kept at its length when long enough.
      if (result.closed) this.outbox.keepSegment(this.openId, result.closed, false);
      else this.outbox.dropOpenSegment(this.openId);
    }
    if (result.open && result.open !== this.open) {
      this.openId = `segment-${crypto.randomUUID()}`;
      this.openSessionId = this.session.sessionId;
    }
    this.open = result.open;
    this.view.set({ rows: result.rows });
    this.keepOpen(nowMono);
  }

  // The open segment as far as it has run, so that a program that ends loses at most one sample.
  private keepOpen(nowMono: number): void {
    const open = this.open;
    if (!open || this.openSessionId === null) return;
    const seconds = openSeconds(open, nowMono);
    if (seconds < intervals.minimumSegmentSeconds) return;
    this.outbox.keepSegment(
      this.openId,
      { session_id: this.openSessionId, app_name: open.app, window_title: open.title, duration_seconds: seconds },
      true,
    );
  }

  async pollActiveWindow(run: SamplingRun): Promise<void> {
    let answer: unknown;
    try {
      answer = await this.deps.invoke('get_active_window_info');
    } catch (error) {
      this.deps.log.error('App poll error:', error);
      return;
    }
    if (run.ended || this.ended) return;
    const [app, title] = Array.isArray(answer) ? answer : [];
    const name = typeof app === 'string' ? app : 'Unknown';
    const windowTitle = typeof title === 'string' ? title : '';
    const now = Date.now();
    const nowMono = monotonicMs();
    this.lastAppName = name;
    this.view.set({ activeAppText: activeApplicationText(name, windowTitle) });
    const state = { rows: this.view.get().rows, open: this.open };
    this.applySegments(applyWindowSample(state, name, windowTitle, now, this.openSessionFor(), nowMono), nowMono);
  }

  // The session a segment closing now is counted in: the one it was opened in.
  private openSessionFor(): SharedSession['sessionId'] {
    return this.open ? this.openSessionId : this.session.sessionId;
  }

  closeOpenSegment(): void {
    if (this.ended) return;
    const state = { rows: this.view.get().rows, open: this.open };
    const nowMono = monotonicMs();
    this.applySegments(closeSegment(state, Date.now(), this.openSessionFor(), nowMono), nowMono);
  }

  // Sends what waits; the outbox batches it.
  async flushActivityBuffer(): Promise<void> {
    if (!this.ended) await this.outbox.flush();
  }

  // Closed segments waiting to be sent (for the tests and the stop sequence's bookkeeping).
  pendingSegments() {
    return this.outbox
      .waiting('segment')
      .filter((r) => r.kind === 'segment' && !r.open)
      .map((r) => r as Extract<typeof r, { kind: 'segment' }>);
  }

  async pollIdleTime(run: SamplingRun): Promise<void> {
    let answer: unknown;
    try {
      answer = await this.deps.invoke('get_idle_time');
    } catch (error) {
      this.deps.log.error('get_idle_time invoke error:', error);
      return;
    }
    if (run.ended || this.ended) return;
    const t = numberOrZero(answer);
    if (Math.abs(t - run.lastShown) > 1) {
      run.lastShown = t;
      this.view.set({ currentIdleSeconds: t });
    }
    const idleNow = t >= intervals.idleThresholdSeconds;
    const nowMono = monotonicMs();
    if (idleNow && !run.inIdle && !run.startInFlight) {
      // The stretch never reaches back before the session began: the input before it was
      // someone else's, or no one's.
      const seconds = Math.min(t, this.sessionSeconds(nowMono));
      run.idleStartMono = nowMono - seconds * 1000;
      run.inIdle = true;
      this.startIdlePeriod(seconds);
    } else if (!idleNow && run.inIdle) {
      run.inIdle = false;
      run.idleStartMono = null;
      this.endHeldIdle();
      // The live count of the stretch gives way to the backend's figures.
      this.view.set({ idleTodaySeconds: this.idleTodaySum });
    }
    if (run.inIdle && run.idleStartMono !== null) {
      const live = Math.floor((nowMono - run.idleStartMono) / 1000);
      this.view.set({ idleTodaySeconds: this.idleTodaySum + live });
    }
  }

  // Whole seconds the held session has run (monotonic); unbounded when its start is not known.
  private sessionSeconds(nowMono: number): number {
    const started = this.session.startedMono;
    return started === null ? Infinity : Math.max(0, Math.floor((nowMono - started) / 1000));
  }

  // Hands the period to the outbox, which opens it on the backend and, once it ends, closes it.
  startIdlePeriod(idleSeconds: number): void {
    if (this.session.idleId !== null || this.session.sessionId === null) return;
    this.session.idleId = this.outbox.startIdle(this.session.sessionId, idleSeconds);
  }

  rollIdleDay(): void {
    const today = toDateKey(new Date());
    if (this.idleDay !== '' && this.idleDay !== today) {
      this.idleTodaySum = 0;
      this.view.set({ idleTodaySeconds: 0 });
    }
    this.idleDay = today;
  }

  // The open segment is no longer sampled; what it had run is kept as it stands.
  forgetOpenSegment(): void {
    if (this.open && !this.ended) this.closeOpenSegment();
    this.open = null;
  }

  // The stop clears what the cards show of the last sample.
  clearLiveFigures(): void {
    this.view.set({ activeAppText: '', currentIdleSeconds: 0 });
  }

  applyHistory(history: unknown): void {
    this.view.set({ rows: historyActivityRows(history, new Date()) });
  }
}
