// The four stat cards under the greeting: session timer, worked today (a shortcut to today's
// attendance), screenshots captured and idle today.
import type { KeyboardEvent, ReactNode } from 'react';
import type { ActivitySampler } from '../activity/activity-sampler';
import { employeeTrackingIntervals } from '../kit/tracking-intervals';
import type { ScreenshotFeed } from '../screenshots/screenshot-feed';
import type { TrackingEngine } from '../tracking/tracking-engine';
import { LiveText } from '../../shared/LiveText';
import { BouncingMark } from '../kit/ClockText';
import { formatDuration, formatIdleDuration } from '../kit/console-format';
import { useStoreValue } from '../kit/store';
import './stat-figures.css';

interface StatProps {
  title: string;
  icon: ReactNode;
  value: ReactNode;
  note: ReactNode;
  valueClass?: string;
  onActivate?: () => void;
}

function Stat({ title, icon, value, note, valueClass, onActivate }: StatProps) {
  const action = onActivate
    ? {
        role: 'button',
        tabIndex: 0,
        onClick: onActivate,
        onKeyDown: (event: KeyboardEvent) => {
          if (event.key === 'Enter' || event.key === ' ') {
            event.preventDefault();
            onActivate();
          }
        },
      }
    : {};
  return (
    <div
      className={`ec-card ec-stat ${onActivate ? 'ec-stat-action' : ''}`}
      // A card that is a button is named by what it shows; the others by their title.
      aria-label={onActivate ? undefined : title}
      {...action}
    >
      <div className="ec-stat-head">
        <span>{title}</span>
        <span aria-hidden="true">{icon}</span>
      </div>
      <div className={`ec-stat-value ${valueClass ?? ''}`}>{value}</div>
      <div className="ec-muted ec-small">{note}</div>
    </div>
  );
}

export interface StatCardsProps {
  tracking: TrackingEngine;
  sampler: ActivitySampler;
  feed: ScreenshotFeed;
  screenshotsEnabled: boolean;
  onWorkedToday: () => void;
}

// The figures that move by the second or by the poll are leaves of their own (LiveText): a
// change writes its text and renders none of the cards.
export function StatCards(props: StatCardsProps) {
  const { figures } = props.tracking;
  const sampler = props.sampler.view;
  const tracking = useStoreValue(props.tracking.view, (v) => v.tracking);
  const count = useStoreValue(props.feed.view, (v) => v.count);
  const alarm = useStoreValue(sampler, (v) => v.currentIdleSeconds > employeeTrackingIntervals.idleThresholdSeconds);
  return (
    <section className="ec-stats">
      <Stat
        title="Session Timer"
        icon="⏱"
        value={<LiveText className="ec-mono" subscribe={figures.subscribe} read={() => figures.get().timerText} />}
        note={tracking ? 'Active interval sync' : 'Not tracking'}
      />
      <Stat
        title="Worked Today"
        icon="🕘"
        value={<LiveText subscribe={figures.subscribe} read={() => formatDuration(figures.get().workedTodaySeconds)} />}
        note="View today's attendance"
        onActivate={props.onWorkedToday}
      />
      <Stat
        title="Screenshots Captured"
        icon="📸"
        value={props.screenshotsEnabled ? count : 'Disabled'}
        note={props.screenshotsEnabled ? 'This session' : 'Disabled by HR'}
      />
      <Stat
        title="Idle Today"
        icon={alarm ? <BouncingMark>⚠️</BouncingMark> : '⚡'}
        value={<LiveText subscribe={sampler.subscribe} read={() => formatDuration(sampler.get().idleTodaySeconds)} />}
        valueClass={alarm ? 'ec-red' : 'ec-indigo'}
        note={
          <LiveText subscribe={sampler.subscribe} read={() => `Current idle: ${formatIdleDuration(sampler.get().currentIdleSeconds)}`} />
        }
      />
    </section>
  );
}
