// The Leave Management tab: the leave requests of everyone (grouped into ranges, decided here)
// and the leave balances, with the dialogs for HR's own request, rejections and reason templates.
import type { HrConsoleContext } from '../kit/console-context';
import { hrLeavePolicy } from './hr-entitlement';
import { LeaveBalances } from './LeaveBalances';
import { LeaveRequests } from './LeaveRequests';
import { NewLeaveDialog } from './NewLeaveDialog';
import { ReasonTemplatesDialog } from './ReasonTemplatesDialog';
import { RejectDialog, RejectionDetailsDialog } from './RejectDialogs';
import type { LeavesTabState } from './use-leaves-tab';
import './leaves.css';

export interface LeavesTabProps {
  ctx: HrConsoleContext;
  tab: LeavesTabState;
  onAddEmployee: () => void;
}

export function LeavesTab({ ctx, tab, onAddEmployee }: LeavesTabProps) {
  const policy = hrLeavePolicy(ctx.lists.companySettings);
  const { decisions, hrForm, templates } = tab;
  return (
    <section className="hr-tab hr-leaves" aria-label="Leave Management">
      <LeaveRequests ctx={ctx} tab={tab} policy={policy} />
      <LeaveBalances ctx={ctx} balances={tab.balances} policy={policy} onAddEmployee={onAddEmployee} />
      {hrForm.open && <NewLeaveDialog ctx={ctx} form={hrForm} policy={policy} onSubmitted={() => tab.requests.setPage(1)} />}
      {decisions.rejectRange && <RejectDialog decisions={decisions} range={decisions.rejectRange} />}
      {decisions.detailsRange && <RejectionDetailsDialog range={decisions.detailsRange} onClose={() => decisions.setDetailsRange(null)} />}
      {templates.open && <ReasonTemplatesDialog templates={templates} />}
    </section>
  );
}
