// The Employees tab's state, kept by the console across its loads: the directory, its actions
// and its dialogs (which the summary band opens from any tab).
import type { HrConsoleContext } from '../kit/console-context';
import type { EmployeeRecord } from '../kit/types';
import { useDeviceReset, useScreenshotPolicy, type DeviceReset, type ScreenshotPolicy } from './use-employee-actions';
import { useCreationDialog, useEditDialog, type CreationDialog, type EditDialog } from './use-employee-forms';
import { useDirectory, type Directory } from './use-directory';
import { useHrAssignment, type HrAssignment } from './use-hr-assignment';

export interface EmployeesTabState {
  directory: Directory;
  policy: ScreenshotPolicy;
  reset: DeviceReset;
  creation: CreationDialog;
  edit: EditDialog;
  hrAssignment: HrAssignment;
  openCreate: () => void;
  openAssignHr: () => void;
  viewWorkforceDetails: (employee: EmployeeRecord) => void;
}

export function useEmployeesTab(ctx: HrConsoleContext): EmployeesTabState {
  const directory = useDirectory(ctx.lists.employees);
  const policy = useScreenshotPolicy(ctx, directory);
  const reset = useDeviceReset(ctx);
  const creation = useCreationDialog(ctx);
  const edit = useEditDialog(ctx);
  const hrAssignment = useHrAssignment(ctx);
  return {
    directory,
    policy,
    reset,
    creation,
    edit,
    hrAssignment,
    openCreate: creation.show,
    openAssignHr: hrAssignment.show,
    viewWorkforceDetails: (employee) => {
      ctx.set.setIntelligenceEmployee(employee);
      ctx.openTab('intelligence');
    },
  };
}
