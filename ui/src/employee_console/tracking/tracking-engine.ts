// Tracked time: keeps the backend session, the host's tracking and screenshot flags and the
// console's own tracking state in step through start, stop, the forced stop, the stale-session
// check when the console opens, the worked-today figure and the console's logout.
import { monotonicMs } from '../../shared/clock';
import { getInstallationId } from '../../shared/installation';
import { type Outbox, shotOwnerTag } from '../../shared/outbox/outbox';
import { toDateKey } from '../../shared/time';
import { employeeTrackingIntervals } from '../kit/tracking-intervals';
import {
  type ConsoleDeps,
  type SharedSession,
  failureText,
  isRecord,
  replyJson,
  sleep,
} from '../kit/console-deps';
import { formatHms } from '../kit/console-format';
import { type UserProfile, screenshotUserName } from '../kit/profile';
import { Store } from '../kit/store';
import { everySecondFrom } from '../../shared/ticker';
import { startOfDay, workedTodaySeconds } from './tracking-rules';

// The longest the logout waits for the backend's answer to its request before signing out.
export const logoutReplyWaitMs = 2000;

export interface TrackingView {
  tracking: boolean;
  busy: boolean;
  // False until the stale-session check at console start has finished; Start waits for it.
  ready: boolean;
}

// The figures that move every second while tracking, kept apart so that only what shows them
// renders again.
export interface TrackingFigures {
  timerText: string;
  workedTodaySeconds: number;
}

export interface TrackingHooks {
  profile(): UserProfile | null;
  screenshotsEnabled(): boolean;
  onLogout(): void;
}

// What the engine asks of the activity sampler and of the screenshot feed it runs beside.
export interface TrackedActivity {
  setTracking(tracking: boolean): void;
  closeOpenSegment(): void;
  flushActivityBuffer(): Promise<void>;
  clearLiveFigures(): void;
  rollIdleDay(): void;
  forgetOpenSegment(): void;
  endHeldIdle(): void;
  applyHistory(history: unknown): void;
}

export interface TrackedScreenshots {
  clearSeen(): void;
  applyHistory(history: unknown): void;
}

export class TrackingEngine {
  readonly view = new Store<TrackingView>({ tracking: false, busy: false, ready: false });
  readonly figures = new Store<TrackingFigures>({ timerText: '00:00:00', workedTodaySeconds: 0 });
  private lock = false;
  // The start of tracked time: the wall time the ticks are phased on, and the monotonic time the
  // timer counts from, which a change of the system clock does not move.
  private startTime: number | null = null;
  private startMono = 0;
  // The wall time the day of worked today is read from, carried by the monotonic clock from the
  // moment it was taken, so that a change of the system clock does not start a new day.
  private dayAnchor = { wall: Date.now(), mono: monotonicMs() };
  // The session timer: its own tick, so that its first second comes a full second after Start;
  // it pauses with the page's other ticks while the page is hidden.
  private stopSessionTick: (() => void) | null = null;
  // The whole seconds since the start that worked today already holds: moved by each tick and
  // by each figure from the backend, which counts the session up to the moment it was read.
  private countedSeconds = 0;
  private refreshTimer: ReturnType<typeof setInterval> | null = null;
  private workedTodayDay = '';
  private historyLoaded = false;
  private timezoneValid = true;
  private mounted = false;
  // An ended console sends and keeps nothing more.
  private ended = false;

  constructor(
    private readonly deps: ConsoleDeps,
    private readonly session: SharedSession,
    private readonly sampler: TrackedActivity,
    private readonly feed: TrackedScreenshots,
    private readonly hooks: TrackingHooks,
    private readonly outbox: Outbox,
  ) {}

  get tracking(): boolean {
    return this.view.get().tracking;
  }

  mount(): void {
    if (this.mounted) return;
    this.mounted = true;
    this.loadHistoryOnce();
    void this.refreshWorkedToday();
    this.refreshTimer = setInterval(
      () => void this.refreshWorkedToday(),
      employeeTrackingIntervals.workedTodayRefreshMs,
    );
  }

  // Once per console, as soon as a token is there.
  private loadHistoryOnce(): void {
    if (this.historyLoaded || !this.session.token) return;
    this.historyLoaded = true;
    void this.loadTrackingHistory();
  }

  tokenChanged(): void {
    if (!this.mounted) return;
    this.loadHistoryOnce();
    void this.refreshWorkedToday();
  }

  // A console that ends while tracking (a forced sign-out, a change of view) hands its open idle
  // period, its open segment and its session's stop to the outbox, which sends them: the time
  // after it is not tracked, and is not counted as worked.
  unmount(): void {
    if (!this.mounted) return;
    this.mounted = false;
    if (this.refreshTimer !== null) clearInterval(this.refreshTimer);
    this.refreshTimer = null;
    if (this.tracking) {
      this.sampler.endHeldIdle();
      this.sampler.closeOpenSegment();
      const sessionId = this.session.sessionId;
      if (sessionId !== null) void this.outbox.stopSession(sessionId);
      this.deps.invoke('stop_tracking').catch(() => {});
      this.deps.invoke('stop_screenshot_loop').catch(() => {});
    }
    this.session.sessionId = null;
    this.session.startedMono = null;
    this.ended = true;
    this.stopSessionTimer();
  }

  setTimezoneValid(valid: boolean): void {
    this.timezoneValid = valid;
    this.checkTimezone();
  }

  private checkTimezone(): void {
    if (!this.timezoneValid && this.tracking) {
      this.deps.log.error('The system time zone is not the required one; tracking was stopped.');
      void this.forceStopTracking();
    }
  }

  private setTracking(tracking: boolean): void {
    if (tracking === this.tracking) return;
    this.view.set({ tracking });
    this.sampler.setTracking(tracking);
    this.checkTimezone();
  }

  private startSessionTimer(): void {
    this.stopSessionTimer();
    this.countedSeconds = 0;
    this.stopSessionTick = everySecondFrom(this.startTime ?? Date.now(), () => this.tickSessionTimer());
  }

  // Worked today moves by the seconds not yet counted: one at a time while the timer ticks every
  // second, all at once after a pause (a hidden page, a busy thread). A figure set from the
  // backend meanwhile already holds the seconds up to its moment, and a new day holds none of
  // the seconds before its midnight.
  private tickSessionTimer(): void {
    if (this.startTime === null) return;
    const now = this.steadyNow();
    const elapsed = this.elapsedSeconds();
    this.rollWorkedTodayDay(now);
    const passed = Math.max(0, elapsed - this.countedSeconds);
    this.countedSeconds = Math.max(this.countedSeconds, elapsed);
    this.figures.set((v) => ({
      timerText: formatHms(elapsed),
      workedTodaySeconds: v.workedTodaySeconds + passed,
    }));
  }

  // Whole seconds since Start, on the monotonic clock; `atMono` defaults to now.
  private elapsedSeconds(atMono: number = monotonicMs()): number {
    return this.startTime === null ? 0 : Math.max(0, Math.floor((atMono - this.startMono) / 1000));
  }

  private steadyNow(): Date {
    return new Date(this.dayAnchor.wall + (monotonicMs() - this.dayAnchor.mono));
  }

  // The monotonic time of a moment of the steady wall clock.
  private monoOf(at: Date): number {
    return this.dayAnchor.mono + (at.getTime() - this.dayAnchor.wall);
  }

  // The backend's figure counts the open session up to now: the timer adds only what follows.
  private setWorkedTodayFromBackend(seconds: number): void {
    this.countedSeconds = this.elapsedSeconds();
    this.figures.set({ workedTodaySeconds: seconds });
  }

  // On a new day the figure starts from 0 and the timer adds only the seconds after its midnight.
  private rollWorkedTodayDay(now: Date): void {
    const today = toDateKey(now);
    if (this.workedTodayDay === '' || this.workedTodayDay === today) return;
    this.workedTodayDay = today;
    this.countedSeconds = Math.max(this.countedSeconds, this.elapsedSeconds(this.monoOf(startOfDay(now))));
    this.figures.set({ workedTodaySeconds: 0 });
    this.feed.clearSeen();
  }

  private stopSessionTimer(): void {
    this.stopSessionTick?.();
    this.stopSessionTick = null;
  }

  private resetTimer(): void {
    this.stopSessionTimer();
    this.startTime = null;
    this.figures.set({ timerText: '00:00:00' });
  }

  async toggleTracking(): Promise<void> {
    const view = this.view.get();
    if (view.busy || this.lock || !view.ready || this.ended) return;
    this.lock = true;
    this.view.set({ busy: true });
    try {
      if (view.tracking) await this.stop();
      else await this.start();
    } finally {
      this.lock = false;
      this.view.set({ busy: false });
    }
  }

  private async start(): Promise<void> {
    this.stopSessionTimer();
    this.deps.play('startTrack');
    this.sampler.rollIdleDay();
    this.session.idleId = null;
    try {
      const deviceUuid = getInstallationId('installation_id');
      const response = await this.deps.api.startSession(this.session.token, deviceUuid);
      if (!response.ok) throw new Error(`Start tracking failed: ${response.status}`);
      const reply = await replyJson(response);
      const sessionId = isRecord(reply) ? reply.session_id : undefined;
      if (sessionId === undefined || sessionId === null || sessionId === '') {
        throw new Error('No session_id in response');
      }
      this.session.sessionId = sessionId as number;
      this.outbox.sessionOpened(sessionId as number);
    } catch (error) {
      this.deps.log.error('Failed to start tracking:', error);
      this.resetTimer();
      return;
    }
    if (this.ended) {
      // The console ended while the start was under way: the session it opened is closed at once.
      void this.outbox.stopSession(this.session.sessionId as number);
      this.session.sessionId = null;
      return;
    }
    this.startTime = Date.now();
    this.startMono = monotonicMs();
    this.session.startedMono = this.startMono;
    this.dayAnchor = { wall: this.startTime, mono: this.startMono };
    this.figures.set({ timerText: '00:00:00' });
    this.startSessionTimer();
    try {
      await this.deps.invoke('start_tracking');
    } catch (error) {
      this.deps.log.error('Failed to start tracking on the host:', error);
    }
    if (this.hooks.screenshotsEnabled()) {
      try {
        await this.deps.invoke('start_screenshot_loop', {
          userName: screenshotUserName(this.hooks.profile()),
          // Each shot carries the user and session it was taken in, so that it is registered
          // under them whoever holds the page when its upload ends.
          shotOwner: shotOwnerTag(this.outbox.user, this.session.sessionId as number),
        });
      } catch (error) {
        this.deps.log.error('Failed to start screenshot loop:', failureText(error));
        this.deps.alert(failureText(error));
      }
    } else {
      await this.deps.invoke('stop_screenshot_loop').catch(() => {});
    }
    this.setTracking(true);
  }

  private async stop(): Promise<void> {
    try {
      this.deps.play('stopTrack');
      await this.endHeldIdlePeriod();
      this.sampler.closeOpenSegment();
      await this.sampler.flushActivityBuffer();
      this.resetTimer();
      this.sampler.clearLiveFigures();
      await this.closeBackendSession();
      await this.stopHostFlags();
      this.setTracking(false);
    } catch (error) {
      this.deps.log.error('Failed to stop tracking:', error);
      this.setTracking(false);
    }
  }

  private async endHeldIdlePeriod(): Promise<void> {
    this.sampler.endHeldIdle();
  }

  // The stop goes through the outbox: one that fails is sent again until the backend takes it.
  // True when the backend has taken it (or no session was held).
  private async closeBackendSession(): Promise<boolean> {
    const sessionId = this.session.sessionId;
    if (sessionId === null) return true;
    this.session.sessionId = null;
    this.session.startedMono = null;
    const stopped = await this.outbox.stopSession(sessionId);
    if (!stopped) this.deps.log.error('Failed to stop the tracking session: it is sent again once the backend answers.');
    return stopped;
  }

  private async stopHostFlags(): Promise<void> {
    for (const command of ['stop_tracking', 'stop_screenshot_loop']) {
      try {
        await this.deps.invoke(command);
      } catch (error) {
        this.deps.log.error(`Failed to call ${command}:`, error);
      }
    }
  }

  // The stop no user asked for: a wrong time zone, or the end of the stale-session check.
  async forceStopTracking(): Promise<void> {
    this.stopSessionTimer();
    this.setTracking(false);
    this.startTime = null;
    this.figures.set({ timerText: '00:00:00' });
    const sessionId = this.session.sessionId;
    if (sessionId !== null) {
      this.session.sessionId = null;
      this.session.startedMono = null;
      await this.outbox.stopSession(sessionId);
      await this.deps.invoke('stop_tracking').catch(() => {});
      await this.deps.invoke('stop_screenshot_loop').catch(() => {});
    }
    this.sampler.rollIdleDay();
    this.sampler.forgetOpenSegment();
  }

  // The console's start-up: the history and the open session are read side by side; the outbox
  // then sends what an earlier console or run left (checked against that history), ends an idle
  // period left open, and only then does the stale-session check close the session left open.
  async loadTrackingHistory(): Promise<void> {
    const history = (async (): Promise<unknown[] | null> => {
      try {
        const reply = await replyJson(await this.deps.api.history(this.session.token));
        if (!Array.isArray(reply) || this.ended) return Array.isArray(reply) ? reply : null;
        this.feed.clearSeen();
        this.feed.applyHistory(reply);
        this.sampler.applyHistory(reply);
        this.workedTodayDay = toDateKey(this.steadyNow());
        this.setWorkedTodayFromBackend(workedTodaySeconds(reply, new Date()));
        return reply;
      } catch (error) {
        this.deps.log.error('Failed to load history:', error);
        return null;
      }
    })();
    const openSession = this.deps.api.currentSession(this.session.token).then(replyJson);
    // Its failure is read below; until then it must not count as unhandled.
    openSession.catch(() => {});
    const read = await history;
    if (this.ended) return;
    await this.outbox.begin(read);
    if (this.ended) return;
    try {
      const reply = await openSession;
      if (isRecord(reply) && reply.has_active_session === true && !this.ended) {
        // A stop that cannot go now is kept and sent as soon as the backend answers.
        const stopped = await this.outbox.stopSession(reply.session_id as number);
        if (stopped) await this.deps.invoke('stop_tracking').catch(() => {});
      }
    } catch {
      // An unreadable answer leaves nothing to close; the forced stop below still runs.
    }
    if (this.ended) return;
    await this.forceStopTracking();
    this.view.set({ ready: true });
  }

  async refreshWorkedToday(): Promise<void> {
    const { token } = this.session;
    if (!token) return;
    const now = this.steadyNow();
    this.rollWorkedTodayDay(now);
    try {
      const response = await this.deps.api.history(token, toDateKey(now));
      if (!response.ok || this.ended) return;
      const reply = await replyJson(response);
      if (!Array.isArray(reply)) throw new Error('the history is not a list');
      this.setWorkedTodayFromBackend(workedTodaySeconds(reply, new Date()));
    } catch (error) {
      this.deps.log.error('Failed to refresh worked time', error);
    }
  }

  async logoutFromConsole(): Promise<void> {
    if (this.view.get().busy) return;
    this.view.set({ busy: true });
    try {
      let stopped = true;
      if (this.tracking) {
        this.sampler.endHeldIdle();
        this.sampler.closeOpenSegment();
        await this.sampler.flushActivityBuffer();
        this.stopSessionTimer();
        this.startTime = null;
        stopped = await this.closeBackendSession();
        await this.stopHostFlags();
      }
      this.stopSessionTimer();
      this.deps.play('logout');
      if (stopped) {
        // A backend that answers nothing (the one that holds the start-up check, say) keeps
        // nobody signed in: the request goes on by itself and the console signs out once it has
        // settled or after a few seconds, whichever comes first.
        const request = this.deps.api.logout(this.session.token).catch(() => {});
        await Promise.race([request, sleep(logoutReplyWaitMs)]);
      } else {
        // The session's stop waits in the outbox for the backend: the token it goes with is
        // revoked once it has gone.
        this.outbox.revokeWhenStopped(this.session.token);
      }
      await sleep(300);
      this.hooks.onLogout();
    } catch (error) {
      this.deps.log.error('Logout error:', error);
    } finally {
      this.view.set({ busy: false });
    }
  }
}
