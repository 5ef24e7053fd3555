// The module's frame: header with the connection chip, date and synchronisation button, the
// banners, the six figures and the view tabs.
import { useEffect, useRef } from 'react';
import type { BiometricStats, BiometricView, StatusNotice } from './types';
import { biometricViews } from './types';
import type { ConnectionChip } from './view-rules';

export function ModuleSpinner() {
  return (
    <div className="bio-card bio-spinner-card" role="status" aria-label="Loading biometric attendance">
      <div className="bio-spinner" />
    </div>
  );
}

interface HeaderProps {
  chip: ConnectionChip;
  date: string;
  onDate(date: string): void;
  syncLabel: string;
  syncDisabled: boolean;
  onSync(): void;
}

export function ModuleHeader({ chip, date, onDate, syncLabel, syncDisabled, onSync }: HeaderProps) {
  return (
    <header className="bio-card bio-head">
      <div>
        <h2 className="bio-title">
          Biometric Attendance <span className={`bio-chip bio-chip--${chip.tone}`}>{chip.label}</span>
        </h2>
        <p className="bio-line">ZKBioTime fingerprint records are isolated from tracked and manual working hours.</p>
      </div>
      <div className="bio-actions">
        <input type="date" aria-label="Overview date" value={date} onChange={(e) => e.target.value && onDate(e.target.value)} />
        <button type="button" className="bio-button bio-button--primary" disabled={syncDisabled} onClick={onSync}>
          {syncLabel}
        </button>
      </div>
    </header>
  );
}

interface BannerProps {
  error: string | null;
  onRetry(): void;
  notice: StatusNotice | null;
}

// The overview error (with "Retry") or the notice; the one shown is scrolled to the middle of
// the window whenever it takes a new value.
export function ModuleBanners({ error, onRetry, notice }: BannerProps) {
  const errorRef = useRef<HTMLDivElement>(null);
  const noticeRef = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const target = error ? errorRef.current : noticeRef.current;
    target?.scrollIntoView?.({ behavior: 'smooth', block: 'center' });
  }, [error, notice]);
  return (
    <>
      {error && (
        <div ref={errorRef} className="bio-banner bio-banner--error" role="alert">
          <span>{error}</span>
          <button type="button" className="bio-button bio-button--ghost" onClick={onRetry}>
            Retry
          </button>
        </div>
      )}
      {notice && (
        <div ref={noticeRef} className={`bio-banner bio-banner--${notice.type}`} role={notice.type === 'error' ? 'alert' : 'status'}>
          <span>{notice.text}</span>
        </div>
      )}
    </>
  );
}

const n = (value: number | undefined) => (typeof value === 'number' ? value : 0);

export function FigureBand({ stats }: { stats: BiometricStats | null | undefined }) {
  const s = stats ?? {};
  const figures: Array<[string, string, string]> = [
    ['Devices Online', `${n(s.devices_online)}/${n(s.devices)}`, 'bio-emerald'],
    ['Matched Employees', String(n(s.matched_employees)), 'bio-blue'],
    ['Unmatched', String(n(s.unmatched_employees)), 'bio-rose'],
    ['Missing in Device', String(n(s.missing_in_biometric)), 'bio-amber'],
    ['Punches', String(n(s.punches)), 'bio-purple'],
    ['Exceptions', String(n(s.exceptions)), 'bio-accent'],
  ];
  return (
    <section className="bio-figures" aria-label="Biometric figures">
      {figures.map(([label, value, tone]) => (
        <div key={label} className="bio-card bio-figure" role="group" aria-label={label}>
          <div className="bio-figure-label">{label}</div>
          <div className={`bio-figure-value ${tone}`}>{value}</div>
        </div>
      ))}
    </section>
  );
}

export function ViewTabs({ view, onView }: { view: BiometricView; onView(view: BiometricView): void }) {
  return (
    <nav className="bio-tabs" role="tablist" aria-label="Biometric views">
      {biometricViews.map((tab) => (
        <button key={tab.id} type="button" role="tab" className="bio-tab" aria-selected={tab.id === view} onClick={() => onView(tab.id)}>
          {tab.label}
        </button>
      ))}
    </nav>
  );
}
