// The console on screen: header, load error, summary band, figure cards, tab strip, the chosen
// tab, the biometric module's place, the dialogs and the footer.
import { useMemo } from 'react';
import { EmployeeDialogs } from '../employees/EmployeeDialogs';
import type { HrConsoleContext } from '../kit/console-context';
import { ErrorBanner } from '../kit/Feedback';
import { teamFigures } from '../overview/team-figures';
import { BiometricSlot } from './BiometricSlot';
import { HrFooter } from './HrFooter';
import { HrHeader, type HrHeaderProps } from './HrHeader';
import { SummaryBand } from './SummaryBand';
import { TabBody, type TabStates } from './TabBody';
import { TabStrip } from './TabStrip';

export interface HrFrameProps {
  ctx: HrConsoleContext;
  tabs: TabStates;
  header: HrHeaderProps;
  loadError: string | null;
  onRetry: () => void;
}

export function HrFrame({ ctx, tabs, header, loadError, onRetry }: HrFrameProps) {
  const { employees, leaveRequests, supportTickets } = ctx.lists;
  const figures = useMemo(() => teamFigures(employees, leaveRequests, supportTickets), [employees, leaveRequests, supportTickets]);
  return (
    <main className={`hr-root hr-frame ${ctx.isDarkMode ? '' : 'hr-light'}`}>
      <HrHeader {...header} />
      <div className="hr-frame-body">
        {loadError && <ErrorBanner message={loadError} onRetry={onRetry} />}
        <SummaryBand
          figures={figures}
          isDarkMode={ctx.isDarkMode}
          isDesignatedHr={ctx.isDesignatedHr}
          onOpenLeaves={() => ctx.openTab('leaves')}
          onOpenSupport={() => ctx.openTab('support')}
          onAddDeveloper={tabs.employees.openCreate}
          onAssignHr={tabs.employees.openAssignHr}
        />
        <TabStrip activeTab={ctx.activeTab} onOpen={ctx.openTab} />
        <TabBody ctx={ctx} tabs={tabs} />
        <BiometricSlot token={ctx.token} isDarkMode={ctx.isDarkMode} visible={ctx.activeTab === 'biometric'} />
      </div>
      <EmployeeDialogs ctx={ctx} tab={tabs.employees} />
      <HrFooter />
    </main>
  );
}
