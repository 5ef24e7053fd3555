// The four stat cards under the greeting: session timer, worked today (a shortcut to today's
// attendance), screenshots captured and idle today.
import type { KeyboardEvent, ReactNode } from 'react';
import { employeeTrackingIntervals } from '../activity/activity-segments';
import { formatDuration, formatIdleDuration } from './console-format';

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
  tracking: boolean;
  timerText: string;
  workedTodaySeconds: number;
  onWorkedToday: () => void;
  screenshotsEnabled: boolean;
  screenshotCount: number;
  idleTodaySeconds: number;
  currentIdleSeconds: number;
}

export function StatCards(props: StatCardsProps) {
  const alarm = props.currentIdleSeconds > employeeTrackingIntervals.idleThresholdSeconds;
  return (
    <section className="ec-stats">
      <Stat
        title="Session Timer"
        icon="⏱"
        value={<span className="ec-mono">{props.timerText}</span>}
        note={props.tracking ? 'Active interval sync' : 'Not tracking'}
      />
      <Stat
        title="Worked Today"
        icon="🕘"
        value={formatDuration(props.workedTodaySeconds)}
        note="View today's attendance"
        onActivate={props.onWorkedToday}
      />
      <Stat
        title="Screenshots Captured"
        icon="📸"
        value={props.screenshotsEnabled ? props.screenshotCount : 'Disabled'}
        note={props.screenshotsEnabled ? 'This session' : 'Disabled by HR'}
      />
      <Stat
        title="Idle Today"
        icon={alarm ? <span className="ec-bounce">⚠️</span> : '⚡'}
        value={formatDuration(props.idleTodaySeconds)}
        valueClass={alarm ? 'ec-red' : 'ec-indigo'}
        note={`Current idle: ${formatIdleDuration(props.currentIdleSeconds)}`}
      />
    </section>
  );
}
