// Receives the host's "screenshot-captured" events: shows each new image at the head of the feed,
// plays the capture sound, counts it and registers it with the backend under the current
// tracking session, keeping a retry queue for registrations that may still succeed.
import type { ScreenshotRegistration } from '../kit/console-api';
import type { ConsoleDeps, SessionId, SharedSession } from '../kit/console-deps';
import { randomEntryId } from '../kit/console-format';
import { Store } from '../kit/store';
import {
  type ScreenshotCapturedPayload,
  type ScreenshotFeedEntry,
  capturedImageUrl,
  feedTime,
  historyShots,
  registrationOutcome,
  screenshotImageSrc,
} from './feed-rules';

export interface FeedView {
  entries: ScreenshotFeedEntry[];
  count: number;
  failedImages: ReadonlySet<string>;
  page: number;
  online: boolean;
}

type RetryItem = Pick<ScreenshotRegistration, 'session_id' | 'image_path'>;

export class ScreenshotFeed {
  readonly view = new Store<FeedView>({
    entries: [],
    count: 0,
    failedImages: new Set(),
    page: 1,
    online: typeof navigator === 'undefined' ? true : navigator.onLine,
  });
  private seen = new Set<string>();
  private retryQueue: RetryItem[] = [];
  private enabled = true;
  private unlisten: (() => void) | null = null;
  private readonly onOnline = () => this.setOnline(true);
  private readonly onOffline = () => this.setOnline(false);

  constructor(
    private readonly deps: ConsoleDeps,
    private readonly session: SharedSession,
    // The application of the latest foreground sample, for an event that names none.
    private readonly lastAppName: () => string,
  ) {}

  mount(): void {
    if (this.unlisten) return;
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
    void this.flushScreenshotRetryQueue();
  }

  unmount(): void {
    this.unlisten?.();
    this.unlisten = null;
    window.removeEventListener('online', this.onOnline);
    window.removeEventListener('offline', this.onOffline);
  }

  get screenshotsEnabled(): boolean {
    return this.enabled;
  }

  setEnabled(enabled: boolean): void {
    if (enabled === this.enabled) return;
    this.enabled = enabled;
    if (!enabled) {
      this.retryQueue = [];
      this.deps.invoke('stop_screenshot_loop').catch(() => {});
    }
    void this.flushScreenshotRetryQueue();
  }

  tokenChanged(): void {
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
    const { token } = this.session;
    if (!token || !this.enabled) return;
    let status: number | null;
    try {
      status = (
        await this.deps.api.registerScreenshot(token, {
          session_id: sessionId,
          image_path: url,
          thumbnail_path: null,
        })
      ).status;
    } catch {
      status = null;
    }
    const outcome = registrationOutcome(status);
    if (outcome === 'retry') {
      this.retryQueue.push({ session_id: sessionId, image_path: url });
    } else if (outcome === 'drop' && status !== 403) {
      this.deps.log.warn(`Screenshot registration refused by the backend (status ${status}); dropped.`);
    }
  }

  async flushScreenshotRetryQueue(): Promise<void> {
    if (!this.enabled) {
      this.retryQueue = [];
      return;
    }
    if (!this.view.get().online || this.retryQueue.length === 0) return;
    const taken = this.retryQueue;
    this.retryQueue = [];
    for (const item of taken) await this.registerScreenshot(item.image_path, item.session_id);
  }

  pendingRegistrations(): readonly RetryItem[] {
    return this.retryQueue;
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
