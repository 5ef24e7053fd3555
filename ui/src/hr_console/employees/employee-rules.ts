// The directory's rules: the filters and pages, the checks of the
// creation and edit forms and the bodies they send.
import { isValidEmail, isValidNic, isValidPhone } from '../kit/employee-input';
import { employeeMatches } from '../kit/employee-search';
import type { EmployeeRecord } from '../kit/types';
import type { EmployeeChanges, NewEmployee } from './employees-api';

export type AccountFilter = 'active' | 'inactive' | 'all';
export type ScreenshotFilter = 'all' | 'enabled' | 'disabled';

const isStaffAccount = (employee: EmployeeRecord) => {
  const role = (employee.account_role ?? 'employee').toLowerCase();
  return role === 'hr' || role === 'admin';
};

export function directoryList(employees: EmployeeRecord[], accounts: AccountFilter, screenshots: ScreenshotFilter, query: string): EmployeeRecord[] {
  return employees.filter((employee) => {
    if (accounts === 'active' && (employee.is_active === false || isStaffAccount(employee))) return false;
    if (accounts === 'inactive' && (employee.is_active !== false || isStaffAccount(employee))) return false;
    if (screenshots === 'enabled' && employee.screenshots_enabled === false) return false;
    if (screenshots === 'disabled' && employee.screenshots_enabled !== false) return false;
    return employeeMatches(employee, query);
  });
}

export const pageSize = 8;

export function pageCount(count: number): number {
  return Math.ceil(count / pageSize);
}

// Active employees who are neither HR nor administrators: those who may be granted HR access.
export function hrCandidates(employees: EmployeeRecord[]): EmployeeRecord[] {
  return employees.filter((employee) => employee.is_active !== false && !isStaffAccount(employee));
}

// "Enabled screenshots for 3 employees."
export function policyNoticeText(enabled: boolean, count: number): string {
  return `${enabled ? 'Enabled' : 'Disabled'} screenshots for ${count} employee${count === 1 ? '' : 's'}.`;
}

export interface CreationForm {
  name: string;
  nameWithInitial: string;
  email: string;
  temporaryPassword: string;
  confirmPassword: string;
  joinDate: string;
  phone: string;
  dob: string;
  nic: string;
  addressLine1: string;
  addressLine2: string;
  city: string;
  postalCode: string;
  role: string;
  salary: number;
}

export const emptyCreationForm: CreationForm = {
  name: '',
  nameWithInitial: '',
  email: '',
  temporaryPassword: '',
  confirmPassword: '',
  joinDate: '',
  phone: '',
  dob: '',
  nic: '',
  addressLine1: '',
  addressLine2: '',
  city: '',
  postalCode: '',
  role: '',
  salary: 120000,
};

export type FieldErrors = Partial<Record<string, string>>;

function checkNameAndEmail(name: string, email: string, errors: FieldErrors) {
  if (!name.trim()) errors.name = 'Full name is required.';
  if (!email.trim()) errors.email = 'Email is required.';
  else if (!isValidEmail(email.trim())) errors.email = 'Enter a valid email address.';
}

export function creationErrors(form: CreationForm): FieldErrors {
  const errors: FieldErrors = {};
  checkNameAndEmail(form.name, form.email, errors);
  if (form.temporaryPassword.length < 6) errors.temporaryPassword = 'Temporary password must be at least 6 characters.';
  if (form.confirmPassword !== form.temporaryPassword) errors.confirmPassword = 'Passwords do not match.';
  if (!form.joinDate) errors.joinDate = 'Joining date is required.';
  if (!isValidPhone(form.phone)) errors.phone = 'Phone number must be exactly 10 digits.';
  if (!isValidNic(form.nic)) errors.nic = 'Enter a valid NIC (9 digits + V, or 12 digits), max 12 characters.';
  if (!(form.salary > 0)) errors.salary = 'Salary must be greater than 0.';
  return errors;
}

export function creationBody(form: CreationForm): NewEmployee {
  return {
    name: form.name.trim(),
    nameWithInitial: form.nameWithInitial.trim(),
    email: form.email.trim(),
    temporaryPassword: form.temporaryPassword,
    joinDate: form.joinDate,
    phone: form.phone,
    dob: form.dob,
    nic: form.nic,
    address: { line1: form.addressLine1.trim(), line2: form.addressLine2.trim(), city: form.city.trim(), postalCode: form.postalCode.trim() },
    role: form.role.trim(),
    salary: form.salary,
  };
}

export interface EditForm {
  name: string;
  email: string;
  role: string;
  joinDate: string;
  employmentStatus: string;
  noticePeriodStartDate: string;
  noticePeriodEndDate: string;
  separationDate: string;
  terminationDate: string;
  screenshotsEnabled: boolean;
}

export function editFormOf(employee: EmployeeRecord): EditForm {
  return {
    name: employee.name ?? '',
    email: employee.email ?? '',
    role: employee.role ?? '',
    joinDate: employee.joinedDate ?? '',
    employmentStatus: employee.employment_status || 'active',
    noticePeriodStartDate: employee.notice_period_start_date ?? '',
    noticePeriodEndDate: employee.notice_period_end_date ?? '',
    separationDate: employee.separation_date ?? '',
    terminationDate: employee.termination_date ?? '',
    screenshotsEnabled: employee.screenshots_enabled !== false,
  };
}

// The errors of the status dates and their order, which a change of the status removes.
export const statusDateFields = ['noticePeriodStartDate', 'noticePeriodEndDate', 'separationDate', 'terminationDate', 'statusDates'];

export function editErrors(form: EditForm): FieldErrors {
  const errors: FieldErrors = {};
  checkNameAndEmail(form.name, form.email, errors);
  if (!form.joinDate) errors.joinDate = 'Joining date is required.';
  if (form.employmentStatus === 'notice_period') {
    if (!form.noticePeriodStartDate) errors.noticePeriodStartDate = 'Notice period start date is required.';
    if (!form.noticePeriodEndDate) errors.noticePeriodEndDate = 'Notice period end date is required.';
    else if (form.noticePeriodStartDate && form.noticePeriodEndDate < form.noticePeriodStartDate) {
      errors.noticePeriodEndDate = 'End date must be on or after the start date.';
    }
  }
  if (form.employmentStatus === 'left_company' && !form.separationDate) errors.separationDate = 'Separation date is required.';
  if (form.employmentStatus === 'terminated' && !form.terminationDate) errors.terminationDate = 'Termination date is required.';
  // Every status date the form holds counts, whether or not the chosen status uses it.
  const dates = [form.noticePeriodStartDate, form.noticePeriodEndDate, form.separationDate, form.terminationDate];
  if (form.joinDate && dates.some((date) => date && date < form.joinDate)) {
    errors.statusDates = 'Employment status dates cannot be earlier than the joining date.';
  }
  return errors;
}

export function editBody(form: EditForm): EmployeeChanges {
  const status = form.employmentStatus;
  return {
    name: form.name.trim(),
    email: form.email.trim(),
    role: form.role.trim(),
    joining_date: form.joinDate,
    employment_status: status,
    notice_period_start_date: status === 'notice_period' ? form.noticePeriodStartDate : null,
    notice_period_end_date: status === 'notice_period' ? form.noticePeriodEndDate : null,
    separation_date: status === 'left_company' ? form.separationDate : null,
    termination_date: status === 'terminated' ? form.terminationDate : null,
    screenshots_enabled: form.screenshotsEnabled,
  };
}
