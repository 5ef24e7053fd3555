// What the reports tab asks of the backend and of the host: the attendance history of one
// employee over a period, and the two commands that draw and save the PDFs.
import { invoke } from '../../shared/host';
import { hrRequest, type HrReply } from '../kit/hr-api';
import type { EmployeeDetailsReportPayload } from './details-report';
import type { HrReportPayload } from './progress-report';

export interface HistoryQuery {
  employeeId: number;
  period: 'day' | 'week' | 'month' | 'year';
  startDate: string;
  endDate: string;
}

export function fetchAttendanceHistory(token: string, query: HistoryQuery): Promise<HrReply> {
  return hrRequest(token, '/attendance/history', {
    query: {
      employee_id: String(query.employeeId),
      period: query.period,
      start_date: query.startDate,
      end_date: query.endDate,
    },
  });
}

// Each resolves with the saved file's full path, or rejects with the host's error text.
export function saveHrReportPdf(payload: HrReportPayload): Promise<string> {
  return invoke<string>('save_hr_report_pdf', { payload });
}

export function saveEmployeeDetailsReportPdf(payload: EmployeeDetailsReportPayload): Promise<string> {
  return invoke<string>('save_employee_details_report_pdf', { payload });
}
