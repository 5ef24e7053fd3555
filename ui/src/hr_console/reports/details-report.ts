// The Employee Details Report's payload: the profile data of one employee or of all, every text
// ready to print. Pure: the employees, the scope, the currency and the clock are all given.
import { employmentStatusLabel, formatShortDate, roleLabel } from '../../shared/hr-text';
import { formatClockTime, formatLongDate } from '../../shared/time';
import type { EmployeeRecord } from '../kit/types';

export interface EmployeeDetailsReportEmployee {
  id: number;
  name: string;
  name_with_initial: string;
  email: string;
  phone: string;
  date_of_birth: string;
  nic: string;
  designation: string;
  account_role: string;
  joining_date: string;
  employment_status: string;
  address: string;
  salary: string;
  screenshot_policy: string;
}

export interface EmployeeDetailsReportPayload {
  filename: string;
  generated_date: string;
  generated_time: string;
  scope: string;
  employees: EmployeeDetailsReportEmployee[];
}

// `all`, or the id of the one employee to report on.
export type DetailsScope = 'all' | number;

const notProvided = 'Not provided';

const textOf = (value: unknown) => (typeof value === 'string' ? value.trim() : '');
const provided = (value: unknown) => (textOf(value) ? String(value) : notProvided);
const providedDate = (value: unknown) => (textOf(value) ? formatShortDate(String(value)) : notProvided);

// The name lower-cased, every run of other characters than a-z and 0-9 as one "-", without a
// leading or trailing "-".
export function nameSlug(name: string): string {
  return name
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-/, '')
    .replace(/-$/, '');
}

// The longest file name the report is saved under, in bytes: the smallest limit among the file
// systems a Linux home folder sits on (eCryptfs, the encrypted home folder, takes 143 bytes;
// ext4, XFS and Btrfs 255).
export const maxReportFileNameBytes = 143;

const utf8 = new TextEncoder();

// The longest start of `text` whose UTF-8 form has at most `maxBytes` bytes, never cutting a
// character in two.
export function cutToUtf8Bytes(text: string, maxBytes: number): string {
  let bytes = 0;
  let end = 0;
  for (const char of text) {
    bytes += utf8.encode(char).length;
    if (bytes > maxBytes) break;
    end += char.length;
  }
  return text.slice(0, end);
}

// "{prefix}{id}-{name slug}.pdf", the slug cut so that the whole name fits the file systems.
function singleFileName(prefix: string, employee: EmployeeRecord): string {
  const head = `${prefix}${employee.id}-`;
  const room = maxReportFileNameBytes - utf8.encode(head).length - '.pdf'.length;
  const slug = cutToUtf8Bytes(nameSlug(employee.name ?? ''), Math.max(room, 0)).replace(/-$/, '');
  return `${head}${slug}.pdf`;
}

function addressText(address: EmployeeRecord['address']): string {
  const parts = [address?.line1, address?.line2, address?.city, address?.postalCode].map(textOf).filter(Boolean);
  return parts.length ? parts.join(', ') : notProvided;
}

const grouping = new Intl.NumberFormat();

function detailsRow(employee: EmployeeRecord, currency: string): EmployeeDetailsReportEmployee {
  const salary = Number(employee.salary ?? 0);
  return {
    id: employee.id,
    name: provided(employee.name),
    name_with_initial: provided(employee.nameWithInitial),
    email: provided(employee.email),
    phone: provided(employee.phone),
    date_of_birth: providedDate(employee.dob),
    nic: provided(employee.nic),
    designation: roleLabel(employee.role),
    account_role: roleLabel(employee.account_role || 'employee'),
    joining_date: providedDate(employee.joinedDate),
    employment_status: employmentStatusLabel(employee.employment_status),
    address: addressText(employee.address),
    salary: `${currency} ${grouping.format(Number.isFinite(salary) ? salary : 0)}`,
    screenshot_policy: employee.screenshots_enabled === false ? 'Disabled' : 'Enabled',
  };
}

const collator = new Intl.Collator();

// The payload, or null when the scope names no employee of the list.
export function buildEmployeeDetailsReportPayload(
  employees: readonly EmployeeRecord[],
  scope: DetailsScope,
  currency: string,
  now: Date,
): EmployeeDetailsReportPayload | null {
  const chosen = scope === 'all' ? [...employees] : employees.filter((employee) => employee.id === scope);
  if (chosen.length === 0) return null;
  const single = chosen.length === 1 ? chosen[0] : null;
  const prefix = 'veraro-zuzova-employee-details-';
  return {
    filename: single ? singleFileName(prefix, single) : `${prefix}all-employees.pdf`,
    generated_date: formatLongDate(now),
    generated_time: formatClockTime(now),
    scope: single ? `Employee #${single.id} - ${single.name ?? ''}` : `All employees (${chosen.length})`,
    employees: chosen
      .sort((a, b) => collator.compare(a.name ?? '', b.name ?? ''))
      .map((employee) => detailsRow(employee, currency)),
  };
}
