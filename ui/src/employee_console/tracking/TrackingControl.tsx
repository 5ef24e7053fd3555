// The Tracking Control card: what is in the foreground, the recording badge, the track button
// and, while tracking, the idle monitor.
import { employeeTrackingIntervals } from '../kit/tracking-intervals';
import { formatIdleDuration } from '../kit/console-format';
import { type Store, useStoreValue } from '../kit/store';
import { LiveText, useLiveNode } from '../../shared/LiveText';

// What the card reads of the activity sampler's view.
export interface SampledFigures {
  activeAppText: string;
  currentIdleSeconds: number;
}

export interface TrackingControlProps {
  tracking: boolean;
  busy: boolean;
  ready: boolean;
  // The sampler's view: the active application and the current idle seconds.
  activity: Store<SampledFigures>;
  onToggle: () => void;
}

const threshold = employeeTrackingIntervals.idleThresholdSeconds;

// The idle monitor's figure and bar follow each idle sample without a render of the card.
function IdleMonitor({ activity }: { activity: Store<SampledFigures> }) {
  const alarm = useStoreValue(activity, (v) => v.currentIdleSeconds > threshold);
  const bar = useLiveNode<HTMLDivElement>(activity.subscribe, (element) => {
    element.style.width = `${Math.min(100, (activity.get().currentIdleSeconds / threshold) * 100)}%`;
  });
  return (
    <div className="ec-idle-monitor">
      <div className="ec-small" style={{ display: 'flex', justifyContent: 'space-between' }}>
        <span>Idle Monitor</span>
        <LiveText
          className={alarm ? 'ec-red' : ''}
          subscribe={activity.subscribe}
          read={() => formatIdleDuration(activity.get().currentIdleSeconds)}
        />
      </div>
      <div className={`ec-meter ${alarm ? 'ec-alarm' : ''}`}>
        <div ref={bar} />
      </div>
    </div>
  );
}

export function TrackingControl(props: TrackingControlProps) {
  const activeAppText = useStoreValue(props.activity, (v) => v.activeAppText);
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
            {activeAppText ? `Active: ${activeAppText}` : 'No active app detected'}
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
      {props.tracking && <IdleMonitor activity={props.activity} />}
    </section>
  );
}
