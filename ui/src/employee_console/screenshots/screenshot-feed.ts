// Receives the host's "screenshot-captured" events: shows each new image at the head of the feed,
// plays the capture sound, counts it and registers it with the backend under the current
// tracking session, keeping a retry queue for registrations that may still succeed.
//
// The queue is kept with the user's other unconfirmed records (kit/kept-records), so a shot taken
// while the backend is away is registered once it answers again, even by a later console or a
// later run of the program. A registration is kept from the moment it is sent until the backend's
// answer settles it, so a crash mid-request loses nothing either. When an attempt ended without
// any reply, the backend may have stored it all the same: before such a registration is sent
// again, the session's shots are read back and an image already there is not registered twice.
import type { ConsoleDeps, SessionId, SharedSession } from '../kit/console-deps';
import { replyJson } from '../kit/console-deps';
import { KeptRecords } from '../kit/kept-records';
import { randomEntryId } from '../kit/console-format';
import { Store } from '../kit/store';
import {
  type ScreenshotCapturedPayload,
  type ScreenshotFeedEntry,
  capturedImageUrl,
  feedTime,
  historyShots,
  type RegistrationOutcome,
  registrationOutcome,
  registeredShotKeys,
  retryTiming,
  screenshotImageSrc,
} from './feed-rules';

export interface FeedView {
  entries: ScreenshotFeedEntry[];
  count: number;
  failedImages: ReadonlySet<string>;
  page: number;
  online: boolean;
}

export interface PendingRegistration {
  session_id: SessionId;
  image_path: string;
  // The last attempt ended without a reply, or is under way: the backend may hold it already.
  unknown: boolean;
  // When the last attempt began or, once it ended, when it ended (ms since the epoch).
  triedAt: number;
}

const registrationKey = (r: Pick<PendingRegistration, 'session_id' | 'image_path'>) =>
  `${String(r.session_id)}|${r.image_path}`;

// Registrations under way in this page, by owner and registration, across consoles: one that
// unmounts with a request out leaves it to finish, and the next console does not send it again.
const inFlight = new Set<string>();

export class ScreenshotFeed {
  readonly view = new Store<FeedView>({
    entries: [],
    count: 0,
    failedImages: new Set(),
    page: 1,
    online: typeof navigator === 'undefined' ? true : navigator.onLine,
  });
  private seen = new Set<string>();
  private readonly kept: KeptRecords<PendingRegistration>;
  private enabled = true;
  private mounted = false;
  private unlisten: (() => void) | null = null;
  private flushing = false;
  private flushAgain = false;
  private retryTimer: ReturnType<typeof setTimeout> | null = null;
  private retryDelayMs = retryTiming.firstMs;
  private readonly onOnline = () => this.setOnline(true);
  private readonly onOffline = () => this.setOnline(false);

  constructor(
    private readonly deps: ConsoleDeps,
    private readonly session: SharedSession,
    // The application of the latest foreground sample, for an event that names none.
    private readonly lastAppName: () => string,
    // The signed-in user's e-mail: the kept registrations are this user's alone.
    private readonly owner = '',
  ) {
    this.kept = new KeptRecords<PendingRegistration>('screenshots', owner, registrationKey);
  }

  // The kept registrations go out in the tracking engine's start-up sequence
  // (`sendKeptRegistrations`), before it closes the session they belong to.
  mount(): void {
    if (this.unlisten) return;
    this.mounted = true;
    try {
      this.unlisten = this.deps.listen<ScreenshotCapturedPayload>('screenshot-captured', (payload) => {
        void this.onScreenshotCaptured(payload ?? {});
      });
    } catch (error) {
      // Without the event facility the feed shows no live shots; nothing else depends on it.
      this.deps.log.error('Failed to listen for screenshots:', error);
    }
    window.addEventListener('online', this.onOnline);
    window.addEventListener('offline', this.onOffline);
    this.view.set({ online: navigator.onLine });
  }

  unmount(): void {
    this.mounted = false;
    this.unlisten?.();
    this.unlisten = null;
    window.removeEventListener('online', this.onOnline);
    window.removeEventListener('offline', this.onOffline);
    this.stopRetryTimer();
  }

  get screenshotsEnabled(): boolean {
    return this.enabled;
  }

  setEnabled(enabled: boolean): void {
    if (enabled === this.enabled) return;
    this.enabled = enabled;
    if (!enabled) {
      this.kept.clear();
      this.deps.invoke('stop_screenshot_loop').catch(() => {});
    }
    void this.flushScreenshotRetryQueue();
  }

  tokenChanged(): void {
    void this.flushScreenshotRetryQueue();
  }

  // Some console request has just been answered with success: the backend is back, and what
  // waits goes out now rather than at the next tick of the back-off.
  backendAnswered(): void {
    if (this.pending().length === 0) return;
    this.retryDelayMs = retryTiming.firstMs;
    void this.flushScreenshotRetryQueue();
  }

  private setOnline(online: boolean): void {
    if (online === this.view.get().online) return;
    this.view.set({ online });
    void this.flushScreenshotRetryQueue();
  }

  async onScreenshotCaptured(payload: ScreenshotCapturedPayload): Promise<void> {
    if (!this.enabled) return;
    // The sound comes before the duplicate check: every announced shot is heard.
    this.deps.play('screenshot');
    const url = capturedImageUrl(payload);
    if (this.seen.has(url)) return;
    this.seen.add(url);
    const entry: ScreenshotFeedEntry = {
      id: randomEntryId(),
      time: feedTime(new Date()),
      imageUrl: screenshotImageSrc(url),
      appContext: payload.app ? String(payload.app) : this.lastAppName(),
    };
    this.view.set((view) => ({ entries: [entry, ...view.entries], count: view.count + 1, page: 1 }));
    const sessionId = this.session.sessionId;
    if (sessionId !== null) await this.registerScreenshot(url, sessionId);
  }

  async registerScreenshot(url: string, sessionId: SessionId): Promise<void> {
    await this.send({ session_id: sessionId, image_path: url });
    this.scheduleRetry();
  }

  // One attempt. The registration is kept before the request leaves and stays kept until an
  // answer settles it: registered, or refused for good.
  private async send(
    registration: Pick<PendingRegistration, 'session_id' | 'image_path'>,
  ): Promise<RegistrationOutcome | 'not sent'> {
    const { token } = this.session;
    if (!token || !this.enabled) return 'not sent';
    const flight = `${this.owner}|${registrationKey(registration)}`;
    if (inFlight.has(flight)) return 'not sent';
    inFlight.add(flight);
    const record: PendingRegistration = { ...registration, unknown: true, triedAt: Date.now() };
    this.kept.put(record);
    let status: number | null;
    try {
      status = (
        await this.deps.api.registerScreenshot(token, {
          session_id: record.session_id,
          image_path: record.image_path,
          thumbnail_path: null,
        })
      ).status;
    } catch {
      status = null;
    } finally {
      inFlight.delete(flight);
    }
    const outcome = registrationOutcome(status);
    if (outcome === 'retry' && this.enabled) {
      this.kept.put({ ...record, unknown: status === null, triedAt: Date.now() });
    } else {
      this.kept.remove(record);
      if (outcome === 'drop' && status !== 403) {
        this.deps.log.warn(`Screenshot registration refused by the backend (status ${status}); dropped.`);
      }
    }
    if (outcome === 'registered') this.retryDelayMs = retryTiming.firstMs;
    return outcome;
  }

  // At console start, with the history that start-up has just read (null when it could not):
  // registrations the backend already holds are forgotten, the others are sent with their own
  // session ids, whatever their age.
  async sendKeptRegistrations(history: unknown): Promise<void> {
    await this.flush({ history: Array.isArray(history) ? history : null, settle: false });
  }

  async flushScreenshotRetryQueue(): Promise<void> {
    await this.flush({ settle: true });
  }

  private async flush(options: { history?: unknown[] | null; settle: boolean }): Promise<void> {
    if (!this.enabled) {
      this.kept.clear();
      return;
    }
    if (this.flushing) {
      this.flushAgain = true;
      return;
    }
    this.flushing = true;
    try {
      let history = options.history;
      do {
        this.flushAgain = false;
        await this.flushOnce(history, options.settle);
        history = undefined;
      } while (this.flushAgain && this.enabled);
    } finally {
      this.flushing = false;
      this.scheduleRetry();
    }
  }

  // Sends what waits, in order, and stops at the first attempt that the backend does not take:
  // the rest waits for the next trigger rather than meeting the same outage one by one.
  // `history`: the backend's history as start-up read it; undefined to read it here when needed,
  // null when it could not be read. With `settle`, an attempt that ended without a reply is
  // left alone for a while, since a backend that hung may still be storing it.
  private async flushOnce(history: unknown[] | null | undefined, settle: boolean): Promise<void> {
    if (!this.view.get().online) return;
    const now = Date.now();
    let due = this.pending().filter(
      (r) => !r.unknown || !settle || now - r.triedAt >= retryTiming.unknownSettleMs,
    );
    if (due.length === 0) return;
    if (due.some((r) => r.unknown) || history) {
      const shots = history === undefined ? await this.readBackShots() : history && registeredShotKeys(history);
      if (shots) {
        for (const r of due) if (shots.has(registrationKey(r))) this.kept.remove(r);
        due = due.filter((r) => !shots.has(registrationKey(r)));
      } else {
        due = due.filter((r) => !r.unknown);
      }
    }
    for (const registration of due) {
      if (!this.enabled) return;
      const outcome = await this.send(registration);
      if (outcome === 'retry') return;
    }
  }

  // The registrations the backend holds, by session and image, from the history the feed loads;
  // null when it cannot be read.
  private async readBackShots(): Promise<Set<string> | null> {
    try {
      const response = await this.deps.api.history(this.session.token);
      if (!response.ok) return null;
      const reply = await replyJson(response);
      return Array.isArray(reply) ? registeredShotKeys(reply) : null;
    } catch {
      return null;
    }
  }

  // What waits for a later attempt: kept, and not under way in this page.
  private pending(): PendingRegistration[] {
    return this.kept.all().filter((r) => !inFlight.has(`${this.owner}|${registrationKey(r)}`));
  }

  // While anything waits, a timer tries again: 10 s after a failure, doubling to 5 minutes.
  private scheduleRetry(): void {
    if (!this.mounted || this.retryTimer !== null) return;
    if (this.pending().length === 0) {
      this.retryDelayMs = retryTiming.firstMs;
      return;
    }
    const delay = this.retryDelayMs;
    this.retryDelayMs = Math.min(retryTiming.maxMs, delay * 2);
    this.retryTimer = setTimeout(() => {
      this.retryTimer = null;
      void this.flushScreenshotRetryQueue();
    }, delay);
  }

  private stopRetryTimer(): void {
    if (this.retryTimer !== null) clearTimeout(this.retryTimer);
    this.retryTimer = null;
  }

  pendingRegistrations(): ReadonlyArray<Pick<PendingRegistration, 'session_id' | 'image_path'>> {
    return this.kept.all().map(({ session_id, image_path }) => ({ session_id, image_path }));
  }

  clearSeen(): void {
    this.seen.clear();
  }

  applyHistory(history: unknown): void {
    const { entries, keys } = historyShots(history, new Date(), this.seen);
    for (const key of keys) this.seen.add(key);
    this.view.set({ entries, count: entries.length });
  }

  imageFailed(src: string): void {
    this.view.set((view) => ({ failedImages: new Set(view.failedImages).add(src) }));
  }

  setPage(page: number): void {
    this.view.set({ page });
  }
}
