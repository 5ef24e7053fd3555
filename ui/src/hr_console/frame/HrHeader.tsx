// The console's fixed header: brand, clock, notifications, dark mode, the way back to the
// employee dashboard and "Disconnect". Drawn again only when its properties change.
import { memo } from 'react';
import { LogoImage } from '../../shared/LogoImage';
import { NotificationCenter } from '../../shared/notifications/NotificationCenter';
import { HeaderClockText } from '../../shared/ClockTexts';

export interface HrHeaderProps {
  token: string;
  isDarkMode: boolean;
  onToggleDarkMode: () => void;
  onNavigate: (target: string) => void;
  onLogout: () => void;
  showBackToDashboard?: boolean;
  onSwitchBackToDashboard?: () => void;
}

export const HrHeader = memo(function HrHeader({ token, isDarkMode, onToggleDarkMode, onNavigate, onLogout, showBackToDashboard, onSwitchBackToDashboard }: HrHeaderProps) {
  return (
    <header className="hr-frame-header">
      <div className="hr-frame-logo">
        <LogoImage height={34} />
      </div>
      <div>
        <div className="hr-frame-title">VERARO ZUZOVA</div>
        <div className="hr-frame-subtitle">HR Management Console</div>
      </div>
      <div className="hr-frame-header-right">
        <HeaderClockText className="hr-frame-clock" />
        <NotificationCenter token={token} isDarkMode={isDarkMode} role="hr" onNavigate={onNavigate} />
        <button
          type="button"
          className="hr-frame-round"
          aria-label={isDarkMode ? 'Switch to light mode' : 'Switch to dark mode'}
          title={isDarkMode ? 'Switch to light mode' : 'Switch to dark mode'}
          onClick={onToggleDarkMode}
        >
          {isDarkMode ? '☀️' : '🌙'}
        </button>
        {showBackToDashboard && onSwitchBackToDashboard && (
          <button type="button" className="hr-secondary" onClick={onSwitchBackToDashboard}>
            Back to My Dashboard
          </button>
        )}
        <button type="button" className="hr-danger" onClick={onLogout}>
          Disconnect
        </button>
      </div>
    </header>
  );
});
