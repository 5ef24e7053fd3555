// The console's header: logo and title, the clock, the switch to the HR console, the mute
// button, the notification bell, the dark-mode switch and the profile button.
import type { ReactNode } from 'react';
import { LogoImage } from '../../shared/LogoImage';
import { HeaderClock } from '../kit/ClockText';

export interface ConsoleHeaderProps {
  muted: boolean;
  darkMode: boolean;
  onToggleMute: () => void;
  onToggleDark: () => void;
  onSwitchToHrConsole?: () => void;
  notifications: ReactNode;
  profile: ReactNode;
}

export function ConsoleHeader(props: ConsoleHeaderProps) {
  const muteLabel = props.muted ? 'Unmute screenshot sound' : 'Mute screenshot sound';
  return (
    <header className="ec-header">
      <div className="ec-logo">
        <LogoImage height={34} />
      </div>
      <div className="ec-divider" />
      <div>
        <div className="ec-title">VERARO ZUZOVA</div>
        <div className="ec-subtitle">Telemetry Link Active</div>
      </div>
      <div className="ec-header-right">
        <HeaderClock />
        {props.onSwitchToHrConsole && (
          <button type="button" className="ec-primary" onClick={props.onSwitchToHrConsole}>
            Switch to HR Console
          </button>
        )}
        <button
          type="button"
          className={`ec-round ${props.muted ? 'ec-mute-on' : 'ec-mute-off'}`}
          title={muteLabel}
          aria-label={muteLabel}
          aria-pressed={props.muted}
          onClick={props.onToggleMute}
        >
          {props.muted ? '🔇' : '🔊'}
        </button>
        {props.notifications}
        <button
          type="button"
          className="ec-round"
          aria-label={props.darkMode ? 'Switch to light mode' : 'Switch to dark mode'}
          onClick={props.onToggleDark}
        >
          {props.darkMode ? '☀️' : '🌙'}
        </button>
        {props.profile}
      </div>
    </header>
  );
}
