// The screenshot feed's rules: which image source a path gives, the feed entries of today's
// history, what a registration reply means for the retry queue, and the paging of the grid.
import { toDateKey } from '../../shared/time';
import { employeeTrackingIntervals } from '../kit/tracking-intervals';

export interface ScreenshotFeedEntry {
  id: string;
  time: string;
  imageUrl: string;
  appContext: string;
}

export interface ScreenshotCapturedPayload {
  app?: string;
  clicks?: number;
  cloudinary_url?: string;
  keys?: number;
  path?: string;
  timestamp?: number;
  // The tag the screenshot loop was started with when the shot began ("" when none was given).
  owner?: string;
}

// The image source of a path. Only URLs are shown: a path that is not one is never turned into
// an address of a local file, since the path may come from the backend and could name any file.
export function screenshotImageSrc(path: string | null | undefined): string {
  const value = path ?? '';
  if (value === '') return '';
  if (/^(https?:\/\/|asset:)/.test(value)) return value;
  return '';
}

// The image URL an event announces: the upload URL, or the path when that is blank.
export function capturedImageUrl(payload: ScreenshotCapturedPayload): string {
  const url = typeof payload.cloudinary_url === 'string' ? payload.cloudinary_url.trim() : '';
  if (url) return url;
  return typeof payload.path === 'string' ? payload.path : '';
}

export function feedTime(date: Date): string {
  return date.toLocaleTimeString([], { hour: '2-digit', minute: '2-digit' });
}

export interface HistoryShots {
  entries: ScreenshotFeedEntry[];
  keys: string[];
}

// The shots of today's sessions, sessions and shots in reply order; `seen` holds keys already
// taken, and the keys taken here are returned so the caller can remember them.
export function historyShots(history: unknown, now: Date, seen: ReadonlySet<string>): HistoryShots {
  const today = toDateKey(now);
  const taken = new Set<string>();
  const entries: ScreenshotFeedEntry[] = [];
  if (!Array.isArray(history)) return { entries, keys: [] };
  for (const entry of history as Record<string, unknown>[]) {
    if (!entry || typeof entry !== 'object') continue;
    const session = entry.session as Record<string, unknown> | undefined;
    const checkIn = new Date(String(session?.check_in ?? ''));
    if (Number.isNaN(checkIn.getTime()) || toDateKey(checkIn) !== today) continue;
    if (!Array.isArray(entry.screenshots)) continue;
    for (const shot of entry.screenshots as Record<string, unknown>[]) {
      if (!shot || typeof shot !== 'object') continue;
      const imagePath = typeof shot.image_path === 'string' ? shot.image_path : '';
      const key = `${String(shot.id)}-${shot.image_path === null ? 'null' : String(shot.image_path)}`;
      if (seen.has(key) || taken.has(key)) continue;
      taken.add(key);
      const captured = new Date(String(shot.captured_at ?? ''));
      entries.push({
        id: `screenshot-${String(shot.id)}`,
        time: Number.isNaN(captured.getTime()) ? '' : feedTime(captured),
        imageUrl: screenshotImageSrc(imagePath),
        appContext: typeof shot.app_context === 'string' ? shot.app_context : '',
      });
    }
  }
  return { entries, keys: Array.from(taken) };
}

export interface FeedPage {
  shown: ScreenshotFeedEntry[];
  page: number;
  pages: number;
  entries: ScreenshotFeedEntry[];
}

export function feedPage(
  entries: ScreenshotFeedEntry[],
  failed: ReadonlySet<string>,
  requestedPage: number,
): FeedPage {
  const size = employeeTrackingIntervals.screenshotPageSize;
  const shown = entries.filter((entry) => entry.imageUrl !== '' && !failed.has(entry.imageUrl));
  const pages = Math.max(1, Math.ceil(shown.length / size));
  const page = Math.min(Math.max(1, requestedPage), pages);
  return { shown, page, pages, entries: shown.slice((page - 1) * size, page * size) };
}
