// The directory's dialogs, drawn over the whole console whatever the tab: the summary band
// opens the creation and HR dialogs from anywhere.
import type { HrConsoleContext } from '../kit/console-context';
import { AssignHrDialog } from './AssignHrDialog';
import { CreateEmployeeDialog } from './CreateEmployeeDialog';
import { EditEmployeeDialog } from './EditEmployeeDialog';
import { ResetDeviceDialog } from './ResetDeviceDialog';
import type { EmployeesTabState } from './use-employees-tab';
import './employees.css';

export function EmployeeDialogs({ ctx, tab }: { ctx: HrConsoleContext; tab: EmployeesTabState }) {
  const currency = typeof ctx.lists.companySettings.payrollCurrency === 'string' ? ctx.lists.companySettings.payrollCurrency : 'LKR';
  return (
    <>
      {tab.creation.open && <CreateEmployeeDialog dialog={tab.creation} isDarkMode={ctx.isDarkMode} currency={currency} />}
      <EditEmployeeDialog dialog={tab.edit} isDarkMode={ctx.isDarkMode} />
      <ResetDeviceDialog reset={tab.reset} />
      {ctx.isDesignatedHr && <AssignHrDialog assignment={tab.hrAssignment} employees={ctx.lists.employees} />}
    </>
  );
}
