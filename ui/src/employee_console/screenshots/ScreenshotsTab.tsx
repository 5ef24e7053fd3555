// The Screenshots tab: the current page of the feed, a pager, or the notice that HR switched
// screenshots off for this user.
import type { FeedPage, ScreenshotFeedEntry } from './feed-rules';

export interface ScreenshotsTabProps {
  enabled: boolean;
  page: FeedPage;
  onPage: (page: number) => void;
  onOpen: (entry: ScreenshotFeedEntry) => void;
  onImageFailed: (src: string) => void;
}

export function ScreenshotsTab({ enabled, page, onPage, onOpen, onImageFailed }: ScreenshotsTabProps) {
  if (!enabled) {
    return (
      <div className="ec-empty">
        <strong>Screenshot monitoring disabled by HR</strong>
        Your work hours, app activity, idle time, attendance, and leave records can still be tracked.
      </div>
    );
  }
  if (page.shown.length === 0) {
    return (
      <div className="ec-empty">
        <strong>No screenshots yet</strong>
      </div>
    );
  }
  return (
    <>
      <div className="ec-scroll">
        <div className="ec-grid">
          {page.entries.map((entry) => (
            <button
              key={entry.id}
              type="button"
              className="ec-tile"
              aria-label={`Screenshot ${entry.time} ${entry.appContext}`.trim()}
              onClick={() => onOpen(entry)}
            >
              <img
                src={entry.imageUrl}
                alt="Screenshot thumbnail"
                loading="lazy"
                onError={() => onImageFailed(entry.imageUrl)}
              />
              <span className="ec-tile-info">
                {entry.time} · {entry.appContext} <span aria-hidden="true">⤢</span>
              </span>
            </button>
          ))}
        </div>
      </div>
      {page.pages > 1 && (
        <div className="ec-pager">
          <button type="button" className="ec-ghost" disabled={page.page <= 1} onClick={() => onPage(page.page - 1)}>
            Previous
          </button>
          <span>
            Page {page.page} of {page.pages}
          </span>
          <button
            type="button"
            className="ec-ghost"
            disabled={page.page >= page.pages}
            onClick={() => onPage(page.page + 1)}
          >
            Next
          </button>
        </div>
      )}
    </>
  );
}
