// A screenshot at full size over the whole window; a click outside its card closes it.
import { screenshotImageUrl } from '../../shared/hr-text';
import { captureTimeText, type HrScreenshot } from './screenshot-library';

export function ScreenshotPreview({ shot, onClose }: { shot: HrScreenshot; onClose: () => void }) {
  const source = screenshotImageUrl(shot.image_url);
  return (
    <div className="hr-overlay hr-shot-preview" onClick={onClose}>
      <div className="hr-shot-preview-card" role="dialog" aria-modal="true" aria-label="Screenshot preview" onClick={(event) => event.stopPropagation()}>
        <div className="hr-dialog-head">
          <div>
            <p className="hr-strong">{shot.active_app || 'Screenshot'}</p>
            <p className="hr-shot-preview-time">{captureTimeText(shot)}</p>
          </div>
          <button type="button" className="hr-dialog-close" aria-label="Close preview" onClick={onClose}>
            ✕
          </button>
        </div>
        {source && <img src={source} alt="Screenshot" className="hr-shot-preview-image" />}
      </div>
    </div>
  );
}
