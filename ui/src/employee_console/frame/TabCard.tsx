// The tab card: the strip of the console's tabs with the active tab's count badge, then its body.
import type { ReactNode } from 'react';

export type TabId =
  | 'screenshots'
  | 'activity'
  | 'attendance'
  | 'analytics'
  | 'leaves'
  | 'company-calendar'
  | 'manual-hours';

export const consoleTabs: Array<{ id: TabId; label: string }> = [
  { id: 'screenshots', label: 'Screenshots' },
  { id: 'activity', label: 'App Activity' },
  { id: 'attendance', label: 'Attendance' },
  { id: 'analytics', label: 'Analytics' },
  { id: 'leaves', label: 'Leave' },
  { id: 'company-calendar', label: 'Company Calendar' },
  { id: 'manual-hours', label: 'Manual Hours' },
];

// The notification targets a console tab answers to ("calendar" is the older name of one).
export function tabForTarget(target: string): TabId | 'support' | null {
  const mapped = target === 'calendar' ? 'company-calendar' : target;
  if (mapped === 'support') return 'support';
  return consoleTabs.some((tab) => tab.id === mapped) ? (mapped as TabId) : null;
}

export interface TabCardProps {
  active: TabId;
  onSelect: (tab: TabId) => void;
  badge: ReactNode;
  children: ReactNode;
}

export function TabCard({ active, onSelect, badge, children }: TabCardProps) {
  return (
    <section className="ec-card">
      <div className="ec-tabbar">
        <div className="ec-tablist" role="tablist" aria-label="Console tabs">
        {consoleTabs.map((tab) => (
          <button
            key={tab.id}
            type="button"
            role="tab"
            className="ec-tab"
            aria-selected={tab.id === active}
            onClick={() => onSelect(tab.id)}
          >
            {tab.label}
          </button>
        ))}
        </div>
        <span className="ec-count" aria-label="Tab count">
          {badge}
        </span>
      </div>
      <div role="tabpanel" aria-label={consoleTabs.find((t) => t.id === active)?.label}>
        {children}
      </div>
    </section>
  );
}
