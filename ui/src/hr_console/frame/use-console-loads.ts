// The console's loading: the start's loads, the chosen tab's row of loaders, the spinner flag
// and the load error. Loads are never cancelled; loading ends as soon as any of them ends.
import { useCallback, useEffect, useRef, useState } from 'react';
import { failureMessage } from '../kit/hr-api';
import type { HrLoaderName, HrReloaders } from '../kit/console-context';
import { isHrConsoleTab, type HrConsoleTab } from '../kit/types';
import { initialLoads, tabLoads } from './tab-loads';

const fallbackLoadError = 'Something went wrong while loading data.';

export interface ConsoleLoads {
  activeTab: HrConsoleTab;
  openTab: (tab: HrConsoleTab) => void;
  loading: boolean;
  loadError: string | null;
  retry: () => void;
  // A notification's target: "company-calendar" and "manual-hours" name their tabs; an unknown
  // target changes nothing.
  navigate: (target: string) => void;
}

export function notificationTab(target: string): HrConsoleTab | null {
  const tab = target === 'company-calendar' ? 'calendar' : target === 'manual-hours' ? 'attendance' : target;
  return isHrConsoleTab(tab) ? tab : null;
}

// `afterRow`: a tab's own step once its row has loaded (the attendance day).
export function useConsoleLoads(reload: HrReloaders, afterRow: Partial<Record<HrConsoleTab, () => Promise<unknown>>>): ConsoleLoads {
  const [activeTab, setActiveTab] = useState<HrConsoleTab>('overview');
  const [loading, setLoading] = useState(true);
  const [loadError, setLoadError] = useState<string | null>(null);
  const latest = useRef({ reload, afterRow });
  latest.current = { reload, afterRow };

  const run = useCallback(async (names: HrLoaderName[], then: (() => Promise<unknown>) | undefined, logText: string) => {
    setLoading(true);
    setLoadError(null);
    try {
      await Promise.all(names.map((name) => latest.current.reload[name]()));
      if (then) await then();
    } catch (error) {
      setLoadError(failureMessage(error, fallbackLoadError));
      console.error(logText, error);
    } finally {
      setLoading(false);
    }
  }, []);

  const loadTab = useCallback(
    (tab: HrConsoleTab) => {
      setLoadError(null);
      // A tab without loaders shows no spinner, so nothing on screen is rebuilt.
      if (tabLoads[tab].length === 0) return;
      void run(tabLoads[tab], latest.current.afterRow[tab], 'Failed to load tab data:');
    },
    [run],
  );

  useEffect(() => {
    void run(initialLoads, undefined, 'Failed initial load:');
  }, [run]);

  useEffect(() => {
    loadTab(activeTab);
  }, [activeTab, loadTab]);

  const shownTab = useRef(activeTab);
  shownTab.current = activeTab;
  const openTab = useCallback((tab: HrConsoleTab) => {
    // The spinner from the very first frame of the new tab, not one frame later.
    if (tab !== shownTab.current && tabLoads[tab].length > 0) setLoading(true);
    setActiveTab(tab);
  }, []);

  const navigate = useCallback(
    (target: string) => {
      const tab = notificationTab(target);
      if (tab) openTab(tab);
    },
    [openTab],
  );

  return { activeTab, openTab, loading, loadError, retry: () => loadTab(activeTab), navigate };
}
