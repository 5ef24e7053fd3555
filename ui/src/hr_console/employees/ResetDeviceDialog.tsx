// The dialog "Reset Registered Device": releases the employee's desktop registration.
import { Dialog } from '../kit/Dialog';
import { DialogPerson } from './DialogPerson';
import type { DeviceReset } from './use-employee-actions';

export function ResetDeviceDialog({ reset }: { reset: DeviceReset }) {
  const employee = reset.dialogEmployee;
  if (!employee) return null;
  const running = reset.resettingId === employee.id;
  return (
    <Dialog
      title="Reset Registered Device"
      subtitle="Release this employee's desktop registration."
      onClose={reset.close}
      closeDisabled={running}
      footer={
        <>
          <button type="button" className="hr-secondary" disabled={running} onClick={reset.close}>
            Cancel
          </button>
          <button type="button" className="hr-danger" disabled={running} onClick={() => void reset.reset()}>
            {running ? 'Resetting...' : 'Reset Device'}
          </button>
        </>
      }
    >
      <DialogPerson employee={employee} line={employee.email} />
      <p className="hr-warning">After this reset, the current PC/app installation can be registered to another employee on next login.</p>
    </Dialog>
  );
}
