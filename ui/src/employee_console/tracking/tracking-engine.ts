// Tracked time: keeps the backend session, the host's tracking and screenshot flags and the
// console's own tracking state in step through start, stop, the forced stop, the stale-session
// check when the console opens, the worked-today figure and the console's logout.
import { getInstallationId } from '../../shared/installation';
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
  applyHistory(history: unknown): void;
  // Sends what an earlier console recorded and could not deliver.
  deliverKept(): Promise<void>;
}

export interface TrackedScreenshots {
  clearSeen(): void;
  applyHistory(history: unknown): void;
  // Sends what an earlier console or run left unconfirmed; `history` is the reply start-up read
  // (null when it could not), against which what the backend already holds is told apart.
  sendKeptRegistrations(history: unknown): Promise<void>;
}

export class TrackingEngine {
  readonly view = new Store<TrackingView>({ tracking: false, busy: false, ready: false });
  readonly figures = new Store<TrackingFigures>({ timerText: '00:00:00', workedTodaySeconds: 0 });
  private lock = false;
  private startTime: number | null = null;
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

  constructor(
    private readonly deps: ConsoleDeps,
    private readonly session: SharedSession,
    private readonly sampler: TrackedActivity,
    private readonly feed: TrackedScreenshots,
    private readonly hooks: TrackingHooks,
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

  // No backend request on unmount: the session left open is closed by the next console's check.
  unmount(): void {
    if (!this.mounted) return;
    this.mounted = false;
    if (this.refreshTimer !== null) clearInterval(this.refreshTimer);
    this.refreshTimer = null;
    if (this.tracking) {
      this.deps.invoke('stop_tracking').catch(() => {});
      this.deps.invoke('stop_screenshot_loop').catch(() => {});
    }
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
    const now = new Date();
    const elapsed = this.elapsedSeconds(now);
    this.rollWorkedTodayDay(now);
    const passed = Math.max(0, elapsed - this.countedSeconds);
    this.countedSeconds = Math.max(this.countedSeconds, elapsed);
    this.figures.set((v) => ({
      timerText: formatHms(elapsed),
      workedTodaySeconds: v.workedTodaySeconds + passed,
    }));
  }

  private elapsedSeconds(at: Date): number {
    return this.startTime === null ? 0 : Math.max(0, Math.floor((at.getTime() - this.startTime) / 1000));
  }

  // The backend's figure counts the open session up to `at`: the timer adds only what follows.
  private setWorkedTodayFromBackend(seconds: number, at: Date): void {
    this.countedSeconds = this.elapsedSeconds(at);
    this.figures.set({ workedTodaySeconds: seconds });
  }

  // On a new day the figure starts from 0 and the timer adds only the seconds after its midnight.
  private rollWorkedTodayDay(now: Date): void {
    const today = toDateKey(now);
    if (this.workedTodayDay === '' || this.workedTodayDay === today) return;
    this.workedTodayDay = today;
    this.countedSeconds = Math.max(this.countedSeconds, this.elapsedSeconds(startOfDay(now)));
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
    if (view.busy || this.lock || !view.ready) return;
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
    } catch (error) {
      this.deps.log.error('Failed to start tracking:', error);
      this.resetTimer();
      return;
    }
    this.startTime = Date.now();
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
    if (this.session.idleId === null) return;
    const idleId = this.session.idleId;
    this.session.idleId = null;
    try {
      await this.deps.api.endIdle(this.session.token, idleId);
    } catch (error) {
      this.deps.log.error('Failed to end idle period:', error);
    }
  }

  private async closeBackendSession(): Promise<void> {
    const sessionId = this.session.sessionId;
    if (sessionId === null) return;
    try {
      await this.deps.api.stopSession(this.session.token, sessionId);
    } catch (error) {
      this.deps.log.error('Failed to stop the tracking session:', error);
    }
    this.session.sessionId = null;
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
      await this.deps.api.stopSession(this.session.token, sessionId).catch(() => {});
      await this.deps.invoke('stop_tracking').catch(() => {});
      await this.deps.invoke('stop_screenshot_loop').catch(() => {});
      if (this.session.sessionId === sessionId) this.session.sessionId = null;
    }
    this.sampler.rollIdleDay();
    this.sampler.forgetOpenSegment();
  }

  // The console's start-up: the history and the open session are read side by side; what an
  // earlier console or run left unconfirmed is sent under its own session, checked against that
  // history, before the stale-session check closes the session it may belong to.
  async loadTrackingHistory(): Promise<void> {
    const history = (async (): Promise<unknown[] | null> => {
      try {
        const reply = await replyJson(await this.deps.api.history(this.session.token));
        if (!Array.isArray(reply)) return null;
        const now = new Date();
        this.feed.clearSeen();
        this.feed.applyHistory(reply);
        this.sampler.applyHistory(reply);
        this.workedTodayDay = toDateKey(now);
        this.setWorkedTodayFromBackend(workedTodaySeconds(reply, now), now);
        return reply;
      } catch (error) {
        this.deps.log.error('Failed to load history:', error);
        return null;
      }
    })();
    const openSession = this.deps.api.currentSession(this.session.token).then(replyJson);
    // Its failure is read below; until then it must not count as unhandled.
    openSession.catch(() => {});
    await this.sendKeptRecords(await history);
    try {
      const reply = await openSession;
      if (isRecord(reply) && reply.has_active_session === true) {
        const sent = await this.deps.api.stopSession(this.session.token, reply.session_id as number).then(
          () => true,
          () => false,
        );
        if (sent) await this.deps.invoke('stop_tracking').catch(() => {});
      }
    } catch {
      // An unreadable answer leaves nothing to close; the forced stop below still runs.
    }
    await this.forceStopTracking();
    this.view.set({ ready: true });
  }

  // The screenshot registrations and the activity side by side, each under its own sessions.
  private async sendKeptRecords(history: unknown[] | null): Promise<void> {
    const sent = [this.feed.sendKeptRegistrations(history), this.sampler.deliverKept()];
    for (const outcome of await Promise.allSettled(sent)) {
      if (outcome.status === 'rejected') this.deps.log.error('Failed to send kept records:', outcome.reason);
    }
  }

  async refreshWorkedToday(): Promise<void> {
    const { token } = this.session;
    if (!token) return;
    const now = new Date();
    this.rollWorkedTodayDay(now);
    try {
      const response = await this.deps.api.history(token, toDateKey(now));
      if (!response.ok) return;
      const reply = await replyJson(response);
      if (!Array.isArray(reply)) throw new Error('the history is not a list');
      const answered = new Date();
      this.setWorkedTodayFromBackend(workedTodaySeconds(reply, answered), answered);
    } catch (error) {
      this.deps.log.error('Failed to refresh worked time', error);
    }
  }

  async logoutFromConsole(): Promise<void> {
    if (this.view.get().busy) return;
    this.view.set({ busy: true });
    try {
      if (this.tracking) {
        this.sampler.closeOpenSegment();
        await this.sampler.flushActivityBuffer();
        this.stopSessionTimer();
        this.startTime = null;
        await this.closeBackendSession();
        await this.stopHostFlags();
      }
      this.stopSessionTimer();
      this.deps.play('logout');
      // A backend that answers nothing (the one that holds the start-up check, say) keeps nobody
      // signed in: the request goes on by itself and the console signs out once it has settled
      // or after a few seconds, whichever comes first.
      const request = this.deps.api.logout(this.session.token).catch(() => {});
      await Promise.race([request, sleep(logoutReplyWaitMs)]);
      await sleep(300);
      this.hooks.onLogout();
    } catch (error) {
      this.deps.log.error('Logout error:', error);
    } finally {
      this.view.set({ busy: false });
    }
  }
}
