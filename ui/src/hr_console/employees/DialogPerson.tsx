// The employee a dialog is about: avatar, short name and a line beneath.
import { shortDisplayName } from '../../shared/hr-text';
import { EmployeeAvatar } from '../kit/EmployeeAvatar';
import type { EmployeeRecord } from '../kit/types';

export function DialogPerson({ employee, line }: { employee: EmployeeRecord; line: string }) {
  return (
    <div className="hr-dialog-person">
      <EmployeeAvatar employee={employee} size={56} textSize="medium" />
      <div>
        <div className="hr-strong">{shortDisplayName(employee.name)}</div>
        <div className="hr-muted hr-small">{line}</div>
      </div>
    </div>
  );
}
