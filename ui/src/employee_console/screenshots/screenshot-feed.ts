// Receives the host's "screenshot-captured" events: shows each new image at the head of the feed,
// plays the capture sound, counts it and hands its registration to the user's outbox, which keeps
// it until the backend has it and registers it under the session the shot was taken in.
import type { ConsoleDeps, SharedSession } from '../kit/console-deps';
import type { Outbox } from '../../shared/outbox/outbox';
import { randomEntryId } from '../kit/console-format';
import { Store } from '../kit/store';
import {
  type ScreenshotCapturedPayload,
  type ScreenshotFeedEntry,
  capturedImageUrl,
  feedTime,
  historyShots,
  screenshotImageSrc,
} from './feed-rules';

export interface FeedView {
  entries: ScreenshotFeedEntry[];
  count: number;
  failedImages: ReadonlySet<string>;
  page: number;
  online: boolean;
}

export class ScreenshotFeed {
  readonly view = new Store<FeedView>({
    entries: [],
    count: 0,
    failedImages: new Set(),
    page: 1,
    online: typeof navigator === 'undefined' ? true : navigator.onLine,
  });
  private seen = new Set<string>();
  private enabled = true;
  private ended = false;
  private unlisten: (() => void) | null = null;
  private readonly onOnline = () => this.setOnline(true);
  private readonly onOffline = () => this.setOnline(false);

  constructor(
    private readonly deps: ConsoleDeps,
    private readonly session: SharedSession,
    // The application of the latest foreground sample, for an event that names none.
    private readonly lastAppName: () => string,
    private readonly outbox: Outbox,
  ) {}

  mount(): void {
    if (this.unlisten || this.ended) return;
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

  // An ended feed hands nothing more to the outbox.
  unmount(): void {
    this.ended = true;
    this.unlisten?.();
    this.unlisten = null;
    window.removeEventListener('online', this.onOnline);
    window.removeEventListener('offline', this.onOffline);
  }

  get screenshotsEnabled(): boolean {
    return this.enabled;
  }

  setEnabled(enabled: boolean): void {
    if (enabled === this.enabled || this.ended) return;
    this.enabled = enabled;
    if (!enabled) {
      this.outbox.dropShots();
      this.deps.invoke('stop_screenshot_loop').catch(() => {});
    }
  }

  tokenChanged(): void {
    if (!this.ended) void this.outbox.flush();
  }

  private setOnline(online: boolean): void {
    if (online === this.view.get().online) return;
    this.view.set({ online });
    if (online) void this.outbox.flush();
  }

  async onScreenshotCaptured(payload: ScreenshotCapturedPayload): Promise<void> {
    if (!this.enabled || this.ended) return;
    const url = capturedImageUrl(payload);
    const owner = typeof payload.owner === 'string' ? payload.owner : '';
    // Another user's shot is not this employee's screen: neither heard, shown nor counted here;
    // its own user's outbox registers it.
    if (!this.outbox.ownsShot(owner)) {
      this.outbox.takeShot(owner, url, null);
      return;
    }
    // The sound comes before the duplicate check: every announced shot is heard.
    this.deps.play('screenshot');
    if (this.seen.has(url)) return;
    this.seen.add(url);
    this.outbox.takeShot(owner, url, this.session.sessionId);
    const entry: ScreenshotFeedEntry = {
      id: randomEntryId(),
      time: feedTime(new Date()),
      imageUrl: screenshotImageSrc(url),
      appContext: payload.app ? String(payload.app) : this.lastAppName(),
    };
    this.view.set((view) => ({ entries: [entry, ...view.entries], count: view.count + 1, page: 1 }));
  }

  async flushScreenshotRetryQueue(): Promise<void> {
    if (!this.ended) await this.outbox.flush();
  }

  pendingRegistrations(): Array<{ session_id: number | string; image_path: string }> {
    return this.outbox
      .waiting('shot')
      .map((r) => (r.kind === 'shot' ? { session_id: r.session_id, image_path: r.image_path } : null))
      .filter((r): r is { session_id: number | string; image_path: string } => r !== null);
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
