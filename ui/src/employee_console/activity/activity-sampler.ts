// Samples the foreground window and the idle time while tracked time runs, keeps the activity
// rows and the idle figures, and sends closed segments to the backend in batches that survive a
// backend that is away for a while, and a console that ends before they are sent.
import { toDateKey } from '../../shared/time';
import type { ActivitySegment } from '../kit/console-api';
import {
  type ConsoleDeps,
  type SessionId,
  type SharedSession,
  isRecord,
  mayRetryLater,
  replyJson,
} from '../kit/console-deps';
import { KeptRecords } from '../kit/kept-records';
import { Store } from '../kit/store';
import {
  type ActivityRow,
  type OpenSegment,
  type SampleResult,
  activeApplicationText,
  applyWindowSample,
  closeSegment,
  historyActivityRows,
} from './activity-segments';
import { employeeTrackingIntervals as intervals } from '../kit/tracking-intervals';

const delivered = (status: number | null) => status !== null && status >= 200 && status < 300;

export interface ActivityView {
  rows: ActivityRow[];
  activeAppText: string;
  currentIdleSeconds: number;
  idleTodaySeconds: number;
}

interface SamplingRun {
  ended: boolean;
  inIdle: boolean;
  idleStartMs: number | null;
  lastShown: number;
  startInFlight: boolean;
  // The stretch's idle start got no reply (or a refusal that may pass later) and is sent again.
  startPending: boolean;
  timers: ReturnType<typeof setInterval>[];
}

// What the activity kept for a later console holds.
interface KeptActivity {
  segments: ActivitySegment[];
  open: {
    session_id: SessionId | null;
    app_name: string;
    window_title: string;
    started_at_ms: number;
    last_sample_ms: number;
  } | null;
}

function isKeptSegment(value: unknown): value is ActivitySegment {
  return (
    isRecord(value) &&
    (typeof value.session_id === 'number' || typeof value.session_id === 'string') &&
    typeof value.app_name === 'string' &&
    Number.isInteger(value.duration_seconds)
  );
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
  // The time of the latest sample that found the open segment's window still in front, and the
  // session it is counted in.
  private openLastSampleMs = 0;
  private openSessionId: SessionId | null = null;
  private buffer: ActivitySegment[] = [];
  // Batches on their way to the backend: kept with the buffer until they are delivered.
  private sending: ActivitySegment[][] = [];
  private keptRead = false;
  private readonly kept: KeptRecords<KeptActivity>;
  private idleTodaySum = 0;
  private idleDay = '';
  private run: SamplingRun | null = null;
  private tracking = false;
  private flushTimer: ReturnType<typeof setInterval> | null = null;

  constructor(
    private readonly deps: ConsoleDeps,
    private readonly session: SharedSession,
    // The signed-in user's e-mail: the activity kept for a later console is this user's.
    owner = '',
  ) {
    this.kept = new KeptRecords<KeptActivity>('activity', owner, () => 'activity');
  }

  mount(): void {
    this.takeKept();
    if (this.flushTimer === null) {
      this.flushTimer = setInterval(() => void this.flushActivityBuffer(), intervals.activityFlushMs);
    }
  }

  unmount(): void {
    if (this.flushTimer !== null) clearInterval(this.flushTimer);
    this.flushTimer = null;
    this.endRun();
  }

  // Tracking (or the token) changed: the previous run ends and a new one starts.
  setTracking(tracking: boolean): void {
    this.tracking = tracking;
    this.restart();
  }

  restart(): void {
    this.endRun();
    if (!this.tracking) {
      if (this.session.idleId !== null) {
        const idleId = this.session.idleId;
        this.session.idleId = null;
        this.deps.api.endIdle(this.session.token, idleId).catch((error: unknown) => {
          this.deps.log.error('Failed to end idle period:', error);
        });
      }
      this.closeOpenSegment();
      void this.flushActivityBuffer();
      return;
    }
    const run: SamplingRun = {
      ended: false,
      inIdle: false,
      idleStartMs: null,
      lastShown: 0,
      startInFlight: false,
      startPending: false,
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
    if (run.inIdle && this.session.idleId !== null) void this.endIdlePeriod();
  }

  private applySegments(result: SampleResult, now: number): void {
    if (result.open !== this.open) this.openSessionId = this.session.sessionId;
    this.open = result.open;
    this.openLastSampleMs = now;
    if (result.closed) this.buffer.push(result.closed);
    this.view.set({ rows: result.rows });
    this.keep();
  }

  // Keeps what is not delivered yet (batches in flight, the buffer, the open segment), one record
  // replaced at every change.
  private keep(): void {
    const segments = [...this.sending.flat(), ...this.buffer];
    const open = this.open
      ? {
          session_id: this.openSessionId,
          app_name: this.open.app,
          window_title: this.open.title,
          started_at_ms: this.open.startedAtMs,
          last_sample_ms: this.openLastSampleMs,
        }
      : null;
    if (segments.length === 0 && open === null) this.kept.clear();
    else this.kept.put({ segments, open });
  }

  // What an earlier console left undelivered joins the buffer, ahead of anything new; its open
  // segment is closed at its last sample, since nothing is known of the time after it.
  private takeKept(): void {
    if (this.keptRead) return;
    this.keptRead = true;
    const kept: unknown = this.kept.all()[0];
    if (!isRecord(kept)) return;
    const segments = Array.isArray(kept.segments) ? kept.segments.filter(isKeptSegment) : [];
    const open = isRecord(kept.open) ? kept.open : null;
    if (open && (typeof open.session_id === 'number' || typeof open.session_id === 'string')) {
      const seconds = Math.floor((Number(open.last_sample_ms) - Number(open.started_at_ms)) / 1000);
      if (Number.isFinite(seconds) && seconds >= intervals.minimumSegmentSeconds) {
        segments.push({
          session_id: open.session_id,
          app_name: String(open.app_name ?? ''),
          window_title: String(open.window_title ?? ''),
          duration_seconds: seconds,
          is_idle: false,
        });
      }
    }
    this.buffer = [...segments, ...this.buffer];
    this.keep();
  }

  // Sends what an earlier console left undelivered; the console waits for it before it closes
  // the session left open.
  deliverKept(): Promise<void> {
    this.takeKept();
    return this.flushActivityBuffer();
  }

  async pollActiveWindow(run: SamplingRun): Promise<void> {
    let answer: unknown;
    try {
      answer = await this.deps.invoke('get_active_window_info');
    } catch (error) {
      this.deps.log.error('App poll error:', error);
      return;
    }
    if (run.ended) return;
    const [app, title] = Array.isArray(answer) ? answer : [];
    const name = typeof app === 'string' ? app : 'Unknown';
    const windowTitle = typeof title === 'string' ? title : '';
    const now = Date.now();
    this.lastAppName = name;
    this.view.set({ activeAppText: activeApplicationText(name, windowTitle) });
    const state = { rows: this.view.get().rows, open: this.open };
    this.applySegments(applyWindowSample(state, name, windowTitle, now, this.session.sessionId), now);
  }

  closeOpenSegment(): void {
    const state = { rows: this.view.get().rows, open: this.open };
    const now = Date.now();
    this.applySegments(closeSegment(state, now, this.session.sessionId), now);
  }

  // Every buffered segment carries its own session, so the buffer goes out also when no session
  // is held (segments an earlier console left, or closed by a stop).
  async flushActivityBuffer(): Promise<void> {
    const { token } = this.session;
    if (!token || this.buffer.length === 0) return;
    const taken = this.buffer;
    this.buffer = [];
    this.sending.push(taken);
    try {
      await this.deliver(token, taken);
    } finally {
      this.sending = this.sending.filter((batch) => batch !== taken);
      this.keep();
    }
  }

  private async deliver(token: string, taken: ActivitySegment[]): Promise<void> {
    const status = await this.sendBatch(token, taken);
    if (delivered(status)) return;
    if (status === 404) {
      // A backend without the batch endpoint takes the segments one by one.
      for (const segment of taken) {
        try {
          await this.deps.api.sendActivity(token, segment);
        } catch (error) {
          this.deps.log.error('Failed to send activity:', error);
        }
      }
      return;
    }
    if (mayRetryLater(status)) {
      this.buffer = [...taken, ...this.buffer];
      return;
    }
    // Refused for good (too large, or a segment the backend will not take): each segment goes
    // once more on its own, so that only the ones refused alone are lost.
    const kept: ActivitySegment[] = [];
    for (const segment of taken) {
      const alone = taken.length === 1 ? status : await this.sendBatch(token, [segment]);
      if (delivered(alone)) continue;
      if (mayRetryLater(alone)) {
        kept.push(segment);
        continue;
      }
      this.deps.log.warn(
        `Activity segment of ${segment.app_name} (${segment.duration_seconds} s) refused by the backend (status ${alone}); dropped.`,
      );
    }
    this.buffer = [...kept, ...this.buffer];
  }

  // The batch request's status, null when it could not be sent.
  private async sendBatch(token: string, segments: ActivitySegment[]): Promise<number | null> {
    try {
      return (await this.deps.api.sendActivityBatch(token, segments)).status;
    } catch {
      return null;
    }
  }

  // Segments waiting to be sent (for the tests and the stop sequence's bookkeeping).
  pendingSegments(): readonly ActivitySegment[] {
    return this.buffer;
  }

  async pollIdleTime(run: SamplingRun): Promise<void> {
    let answer: unknown;
    try {
      answer = await this.deps.invoke('get_idle_time');
    } catch (error) {
      this.deps.log.error('get_idle_time invoke error:', error);
      return;
    }
    if (run.ended) return;
    const t = numberOrZero(answer);
    if (Math.abs(t - run.lastShown) > 1) {
      run.lastShown = t;
      this.view.set({ currentIdleSeconds: t });
    }
    const idleNow = t >= intervals.idleThresholdSeconds;
    if (idleNow && !run.inIdle && !run.startInFlight) {
      run.idleStartMs = Date.now() - t * 1000;
      run.inIdle = true;
      run.startInFlight = true;
      run.startPending = (await this.startIdlePeriod(t)) === 'retry';
      run.startInFlight = false;
    } else if (idleNow && run.inIdle && run.startPending && !run.startInFlight) {
      // The backend places the period's start at now minus the idle seconds sent, so a later
      // attempt with the current idle time records the same start.
      run.startInFlight = true;
      run.startPending = (await this.startIdlePeriod(t)) === 'retry';
      run.startInFlight = false;
    } else if (!idleNow && run.inIdle && !run.startInFlight) {
      run.inIdle = false;
      run.startPending = false;
      run.idleStartMs = null;
      await this.endIdlePeriod();
      // The live count of the stretch gives way to the backend's figures, also when the period
      // could not be opened or closed.
      this.view.set({ idleTodaySeconds: this.idleTodaySum });
    }
    if (run.inIdle && run.idleStartMs !== null) {
      const live = Math.floor((Date.now() - run.idleStartMs) / 1000);
      this.view.set({ idleTodaySeconds: this.idleTodaySum + live });
    }
  }

  // 'retry' when the start may still succeed later: no reply, or a refusal that may pass.
  async startIdlePeriod(idleSeconds: number): Promise<'started' | 'retry' | 'failed'> {
    if (this.session.idleId !== null) return 'started';
    let response: Response;
    try {
      response = await this.deps.api.startIdle(
        this.session.token,
        this.session.sessionId as number,
        idleSeconds,
      );
    } catch (error) {
      this.deps.log.error('Failed to start idle period:', error);
      return 'retry';
    }
    if (response.status < 200 || response.status >= 300) {
      this.deps.log.error('Failed to start idle period:', response.status);
      return mayRetryLater(response.status) ? 'retry' : 'failed';
    }
    try {
      const reply = await replyJson(response);
      this.session.idleId = isRecord(reply) ? (reply.idle_id ?? null) : null;
      return 'started';
    } catch (error) {
      this.deps.log.error('Failed to start idle period:', error);
      return 'failed';
    }
  }

  async endIdlePeriod(): Promise<void> {
    if (this.session.idleId === null) return;
    const idleId = this.session.idleId;
    this.session.idleId = null;
    try {
      const response = await this.deps.api.endIdle(this.session.token, idleId);
      if (response.status < 200 || response.status >= 300) return;
      const reply = await replyJson(response);
      this.idleTodaySum += numberOrZero(isRecord(reply) ? reply.duration : undefined);
      this.view.set({ idleTodaySeconds: this.idleTodaySum });
    } catch (error) {
      this.deps.log.error('Failed to end idle period:', error);
    }
  }

  rollIdleDay(): void {
    const today = toDateKey(new Date());
    if (this.idleDay !== '' && this.idleDay !== today) {
      this.idleTodaySum = 0;
      this.view.set({ idleTodaySeconds: 0 });
    }
    this.idleDay = today;
  }

  forgetOpenSegment(): void {
    this.open = null;
    this.keep();
  }

  // The stop clears what the cards show of the last sample.
  clearLiveFigures(): void {
    this.view.set({ activeAppText: '', currentIdleSeconds: 0 });
  }

  applyHistory(history: unknown): void {
    this.view.set({ rows: historyActivityRows(history, new Date()) });
  }
}
