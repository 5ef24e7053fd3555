// The Tracking Control card: what is in the foreground, the recording badge, the track button
// and, while tracking, the idle monitor.
import { employeeTrackingIntervals } from '../kit/tracking-intervals';
import { formatIdleDuration } from '../kit/console-format';
import { FreshText } from '../../shared/FreshText';

export interface TrackingControlProps {
  tracking: boolean;
  busy: boolean;
  ready: boolean;
  activeAppText: string;
  currentIdleSeconds: number;
  onToggle: () => void;
}

export function TrackingControl(props: TrackingControlProps) {
  const threshold = employeeTrackingIntervals.idleThresholdSeconds;
  const alarm = props.currentIdleSeconds > threshold;
  const label = props.busy
    ? props.tracking
      ? 'Stopping...'
      : 'Starting...'
    : props.tracking
      ? 'Stop Tracking'
      : 'Start Tracking';
  return (
    <section className="ec-card">
      <div className="ec-track-head">
        <div>
          <h2>Tracking Control</h2>
          <div className="ec-muted ec-small">
            {props.activeAppText ? `Active: ${props.activeAppText}` : 'No active app detected'}
          </div>
        </div>
        <span className={`ec-badge ${props.tracking ? 'ec-recording' : ''}`}>
          {props.tracking ? '● Recording' : '○ Standby'}
        </span>
      </div>
      <button
        type="button"
        className={`ec-track-button ${props.tracking ? 'ec-outline' : 'ec-primary'}`}
        disabled={props.busy || !props.ready}
        onClick={props.onToggle}
      >
        {label}
      </button>
      {props.tracking && (
        <div className="ec-idle-monitor">
          <div className="ec-small" style={{ display: 'flex', justifyContent: 'space-between' }}>
            <span>Idle Monitor</span>
            <span className={alarm ? 'ec-red' : ''}>
              <FreshText text={formatIdleDuration(props.currentIdleSeconds)} />
            </span>
          </div>
          <div className={`ec-meter ${alarm ? 'ec-alarm' : ''}`}>
            <div style={{ width: `${Math.min(100, (props.currentIdleSeconds / threshold) * 100)}%` }} />
          </div>
        </div>
      )}
    </section>
  );
}
