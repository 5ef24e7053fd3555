// The full-size view of one screenshot; a click on the layer, "✕" or Escape closes it.
import { useEffect } from 'react';
import { Overlay } from '../kit/Overlay';
import type { ScreenshotFeedEntry } from './feed-rules';

export function ScreenshotPreview({ entry, onClose }: { entry: ScreenshotFeedEntry; onClose: () => void }) {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, [onClose]);
  return (
    <Overlay
      className="ec-preview"
      labelledBy="ec-preview-title"
      title={
        <>
          {entry.appContext || 'Unknown App'} <span className="ec-small ec-muted">{entry.time}</span>
        </>
      }
      onClose={onClose}
    >
      <img src={entry.imageUrl} alt="Screenshot preview" />
    </Overlay>
  );
}
