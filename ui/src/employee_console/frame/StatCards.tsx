// The four stat cards under the greeting: session timer, worked today (a shortcut to today's
// attendance), screenshots captured and idle today.
import type { KeyboardEvent, ReactNode } from 'react';
import type { ActivitySampler } from '../activity/activity-sampler';
import { employeeTrackingIntervals } from '../kit/tracking-intervals';
import type { ScreenshotFeed } from '../screenshots/screenshot-feed';
import type { TrackingEngine } from '../tracking/tracking-engine';
import { FreshText } from '../../shared/FreshText';
import { BouncingMark } from '../kit/ClockText';
import { formatDuration, formatIdleDuration } from '../kit/console-format';
import { useStore } from '../kit/store';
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
      aria-label={title}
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

export function StatCards(props: StatCardsProps) {
  const { tracking } = useStore(props.tracking.view);
  const { timerText, workedTodaySeconds } = useStore(props.tracking.figures);
  const { idleTodaySeconds, currentIdleSeconds } = useStore(props.sampler.view);
  const { count } = useStore(props.feed.view);
  const alarm = currentIdleSeconds > employeeTrackingIntervals.idleThresholdSeconds;
  return (
    <section className="ec-stats">
      <Stat
        title="Session Timer"
        icon="⏱"
        value={
          <span className="ec-mono">
            <FreshText text={timerText} />
          </span>
        }
        note={tracking ? 'Active interval sync' : 'Not tracking'}
      />
      <Stat
        title="Worked Today"
        icon="🕘"
        value={<FreshText text={formatDuration(workedTodaySeconds)} />}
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
        value={<FreshText text={formatDuration(idleTodaySeconds)} />}
        valueClass={alarm ? 'ec-red' : 'ec-indigo'}
        note={<FreshText text={`Current idle: ${formatIdleDuration(currentIdleSeconds)}`} />}
      />
    </section>
  );
}
