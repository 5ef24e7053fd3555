// The directory's actions on existing accounts: the screenshot policy of the selected employees
// and the release of one employee's registered device.
import { useState } from 'react';
import { apiErrorText, shortDisplayName } from '../../shared/hr-text';
import type { HrConsoleContext } from '../kit/console-context';
import { failureMessage, replyObject, replyText } from '../kit/hr-api';
import type { EmployeeRecord, StatusNotice } from '../kit/types';
import { policyNoticeText } from './employee-rules';
import { resetEmployeeDevice, setScreenshotPolicy } from './employees-api';
import type { Directory } from './use-directory';

const reloadQuietly = (ctx: HrConsoleContext) => ctx.reload.employees().catch(() => undefined);

export interface ScreenshotPolicy {
  busy: boolean;
  notice: StatusNotice | null;
  apply: (enabled: boolean) => Promise<void>;
}

export function useScreenshotPolicy(ctx: HrConsoleContext, directory: Directory): ScreenshotPolicy {
  const [busy, setBusy] = useState(false);
  const [notice, setNotice] = useState<StatusNotice | null>(null);
  const apply = async (enabled: boolean) => {
    const ids = [...directory.selected];
    if (ids.length === 0) return;
    setBusy(true);
    setNotice(null);
    try {
      const reply = await setScreenshotPolicy(ctx.token, ids, enabled);
      if (!reply.ok) {
        setNotice({ type: 'error', message: apiErrorText(reply.body, 'Failed to update screenshot policy.') });
        return;
      }
      await reloadQuietly(ctx);
      directory.clearSelection();
      // The backend's count as it gives it; the number sent only when it gives none.
      const count = replyObject(reply.body).updated_count;
      const counted = typeof count === 'number' ? count : ids.length;
      setNotice({ type: 'success', message: policyNoticeText(enabled, counted) });
    } catch (error) {
      setNotice({ type: 'error', message: failureMessage(error, 'Failed to update screenshot policy.') });
    } finally {
      setBusy(false);
    }
  };
  return { busy, notice, apply };
}

export interface DeviceReset {
  dialogEmployee: EmployeeRecord | null;
  resettingId: number | null;
  notice: StatusNotice | null;
  open: (employee: EmployeeRecord) => void;
  close: () => void;
  reset: () => Promise<void>;
}

export function useDeviceReset(ctx: HrConsoleContext): DeviceReset {
  const [dialogEmployee, setDialogEmployee] = useState<EmployeeRecord | null>(null);
  const [resettingId, setResettingId] = useState<number | null>(null);
  const [notice, setNotice] = useState<StatusNotice | null>(null);
  const reset = async () => {
    const employee = dialogEmployee;
    if (!employee) return;
    setResettingId(employee.id);
    setNotice(null);
    try {
      const reply = await resetEmployeeDevice(ctx.token, employee.id);
      if (!reply.ok) {
        setNotice({ type: 'error', message: apiErrorText(reply.body, 'Failed to reset registered device.') });
        return;
      }
      await reloadQuietly(ctx);
      setNotice({ type: 'success', message: replyText(reply.body, 'message') || `Registered device reset for ${shortDisplayName(employee.name)}.` });
      setDialogEmployee(null);
    } catch (error) {
      setNotice({ type: 'error', message: failureMessage(error, 'Failed to reset registered device.') });
    } finally {
      setResettingId(null);
    }
  };
  return {
    dialogEmployee,
    resettingId,
    notice,
    open: (employee) => {
      setNotice(null);
      setDialogEmployee(employee);
    },
    close: () => setDialogEmployee(null),
    reset,
  };
}
