// The reports tab's state, kept by the console across tab changes (in memory only): the chosen
// period, day and month, the progress dialog, and each report's busy flag and notice.
import { useRef, useState } from 'react';
import { toDateKey } from '../../shared/time';
import { failureMessage } from '../kit/hr-api';
import type { HrConsoleContext } from '../kit/console-context';
import type { StatusNotice } from '../kit/types';
import type { DetailsScope } from './details-report';
import type { ReportPeriodId } from './report-period';
import { runDetailsReport, runProgressReport, type ReportInputs } from './report-runs';

export interface ReportsTabState {
  periodId: ReportPeriodId;
  reportDay: string;
  reportMonth: string;
  dialogOpen: boolean;
  progressBusy: boolean;
  progressStatus: StatusNotice | null;
  detailsScope: DetailsScope;
  detailsBusy: boolean;
  detailsStatus: StatusNotice | null;
  choosePeriod(id: ReportPeriodId): void;
  setReportDay(key: string): void;
  setReportMonth(month: string): void;
  openDialog(): void;
  closeDialog(): void;
  chooseScope(scope: DetailsScope): void;
  generateProgressReport(): Promise<void>;
  generateEmployeeDetailsReport(): Promise<void>;
}

// A busy flag that also answers at once, before React has drawn the change: a second press in
// the same moment must find the report under way.
function useBusy(): [boolean, () => boolean, () => void] {
  const [busy, setBusy] = useState(false);
  const flag = useRef(false);
  const start = () => {
    if (flag.current) return false;
    flag.current = true;
    setBusy(true);
    return true;
  };
  const end = () => {
    flag.current = false;
    setBusy(false);
  };
  return [busy, start, end];
}

export function useReportsTab(ctx: HrConsoleContext, clock: () => Date = () => new Date()): ReportsTabState {
  const inputs: ReportInputs = {
    token: ctx.token,
    employees: ctx.lists.employees,
    calendarItems: ctx.lists.holidays,
    settings: ctx.lists.companySettings,
  };
  const [periodId, setPeriodId] = useState<ReportPeriodId>('today');
  const [reportDay, setReportDay] = useState(() => toDateKey(clock()));
  const [reportMonth, setReportMonth] = useState(() => toDateKey(clock()).slice(0, 7));
  const [dialogOpen, setDialogOpen] = useState(false);
  const [progressBusy, startProgress, endProgress] = useBusy();
  const [progressStatus, setProgressStatus] = useState<StatusNotice | null>(null);
  const [detailsScope, setDetailsScope] = useState<DetailsScope>('all');
  const [detailsBusy, startDetails, endDetails] = useBusy();
  const [detailsStatus, setDetailsStatus] = useState<StatusNotice | null>(null);

  async function generateProgressReport() {
    if (!startProgress()) return;
    setProgressStatus(null);
    try {
      const path = await runProgressReport(inputs, { periodId, reportDay, reportMonth }, clock());
      setDialogOpen(false);
      setProgressStatus({ type: 'success', message: `PDF report saved to ${path}` });
    } catch (error) {
      setProgressStatus({ type: 'error', message: failureMessage(error, 'Unable to save report.') });
    } finally {
      endProgress();
    }
  }

  async function generateEmployeeDetailsReport() {
    if (!startDetails()) return;
    setDetailsStatus(null);
    try {
      const path = await runDetailsReport(inputs, detailsScope, clock());
      setDetailsStatus({ type: 'success', message: `Employee details PDF saved to ${path}` });
    } catch (error) {
      setDetailsStatus({ type: 'error', message: failureMessage(error, 'Unable to save employee details report.') });
    } finally {
      endDetails();
    }
  }

  return {
    periodId,
    reportDay,
    reportMonth,
    dialogOpen,
    progressBusy,
    progressStatus,
    detailsScope,
    detailsBusy,
    detailsStatus,
    choosePeriod: setPeriodId,
    setReportDay,
    setReportMonth,
    openDialog() {
      setProgressStatus(null);
      setDialogOpen(true);
    },
    closeDialog() {
      if (!progressBusy) setDialogOpen(false);
    },
    chooseScope(scope) {
      setDetailsScope(scope);
      setDetailsStatus(null);
    },
    generateProgressReport,
    generateEmployeeDetailsReport,
  };
}
