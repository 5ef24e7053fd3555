// One button per tab, in the console's order; the chosen one raised and coloured.
import { hrConsoleTabs, type HrConsoleTab } from '../kit/types';

export function TabStrip({ activeTab, onOpen }: { activeTab: HrConsoleTab; onOpen: (tab: HrConsoleTab) => void }) {
  return (
    <nav className="hr-frame-tabs" role="tablist" aria-label="HR console sections">
      {hrConsoleTabs.map((tab) => (
        <button
          key={tab.id}
          type="button"
          role="tab"
          aria-selected={tab.id === activeTab}
          className={tab.id === activeTab ? 'hr-frame-tab-button hr-frame-tab-active' : 'hr-frame-tab-button'}
          onClick={() => onOpen(tab.id)}
        >
          {tab.label}
        </button>
      ))}
    </nav>
  );
}
