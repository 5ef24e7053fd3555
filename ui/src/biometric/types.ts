// The records the biometric module reads from the backend and the connector's own values.

export type BiometricView = 'summary' | 'punches' | 'employees' | 'exceptions' | 'connection' | 'diagnostics';

export const biometricViews: ReadonlyArray<{ id: BiometricView; label: string }> = [
  { id: 'summary', label: 'Daily Summary' },
  { id: 'punches', label: 'Raw Punches' },
  { id: 'employees', label: 'Employee Mapping' },
  { id: 'exceptions', label: 'Exceptions' },
  { id: 'connection', label: 'Connection & Sync' },
  { id: 'diagnostics', label: 'Diagnostics' },
];

export interface StatusNotice {
  type: 'success' | 'error';
  text: string;
}

// The working connection description the backend hands out after an unlock; memory only.
export interface ConnectorConfig {
  base_url: string;
  api_token: string;
  page_size?: number | null;
  sync_interval_minutes?: number | null;
  auto_sync_enabled?: boolean | null;
}

// The text kept in the system keyring for a trusted HR computer.
export interface ConnectorCredential {
  installation_id: string;
  connector_secret: string;
}

export interface NamedRef {
  id?: number | string | null;
  name?: string | null;
  email?: string | null;
}

export interface BiometricSettings {
  base_url?: string | null;
  is_enabled?: boolean | null;
  verify_ssl?: boolean | null;
  auto_sync_enabled?: boolean | null;
  sync_interval_minutes?: number | null;
  page_size?: number | null;
  default_department_id?: string | number | null;
  default_area_id?: string | number | null;
  api_token_configured?: boolean | null;
  configured?: boolean | null;
  last_synced_at?: string | null;
  last_test_status?: string | null;
}

export interface BiometricStats {
  devices_online?: number;
  devices?: number;
  matched_employees?: number;
  unmatched_employees?: number;
  missing_in_biometric?: number;
  punches?: number;
  exceptions?: number;
}

export interface BiometricDevice {
  id?: number | string;
  alias?: string | null;
  terminal_name?: string | null;
  serial_number?: string | null;
  ip_address?: string | null;
  state?: string | null;
  last_activity?: string | null;
}

export interface BiometricDailySummary {
  id: number | string;
  date?: string | null;
  emp_code: string;
  employee?: NamedRef | null;
  employee_id?: number | string | null;
  first_punch?: string | null;
  last_punch?: string | null;
  raw_first_punch?: string | null;
  presence_seconds?: number | null;
  punch_count?: number | null;
  raw_exception_code?: string | null;
  is_manually_adjusted?: boolean | null;
  has_ignored_punch?: boolean | null;
  adjusted_by?: NamedRef | null;
}

export interface BiometricPunch {
  id: number | string;
  external_id?: number | string | null;
  emp_code: string;
  employee?: NamedRef | null;
  punch_time?: string | null;
  verify_type?: string | number | null;
  terminal_alias?: string | null;
  terminal_sn?: string | null;
  is_ignored?: boolean | null;
  ignore_reason?: string | null;
  ignored_by?: NamedRef | null;
}

export interface EmployeeMapping {
  id: number | string;
  emp_code: string;
  biometric_name?: string | null;
  employee?: NamedRef | null;
  is_manual?: boolean | null;
}

export interface EmployeeOption {
  id: number | string;
  employee_code?: string | null;
  name?: string | null;
}

export interface BiometricException {
  type?: string | null;
  code?: string | null;
  name?: string | null;
  message?: string | null;
}

export interface BiometricSyncRun {
  id?: number | string;
  trigger?: string | null;
  started_at?: string | null;
  status?: string | null;
  transactions_seen?: number | null;
  transactions_imported?: number | null;
  transactions_skipped?: number | null;
  error_message?: string | null;
}

export interface BiometricOverview {
  settings?: BiometricSettings | null;
  stats?: BiometricStats | null;
  devices?: BiometricDevice[] | null;
  summaries?: BiometricDailySummary[] | null;
  punches?: BiometricPunch[] | null;
  mappings?: EmployeeMapping[] | null;
  employee_options?: EmployeeOption[] | null;
  exceptions?: BiometricException[] | null;
  sync_runs?: BiometricSyncRun[] | null;
}

export interface TrackingSession {
  id: number | string;
  check_in?: string | null;
  check_out?: string | null;
  total_seconds?: number | null;
  is_active?: boolean | null;
}

export interface EmployeeTrackingDay {
  sessions?: TrackingSession[] | null;
  has_active_session?: boolean | null;
}

export interface AttendanceAdjustment {
  id: number | string;
  date?: string | null;
  device_first_punch?: string | null;
  raw_first_punch?: string | null;
  device_last_punch?: string | null;
  first_punch?: string | null;
  last_punch?: string | null;
  adjustment_note?: string | null;
  adjusted_by?: NamedRef | null;
  adjusted_at?: string | null;
}

export interface IgnoredPunch {
  id: number | string;
  punch_time?: string | null;
  ignore_reason?: string | null;
  ignored_by?: NamedRef | null;
  ignored_at?: string | null;
}

export interface BiometricEditHistory {
  adjustments?: AttendanceAdjustment[] | null;
  ignored_punches?: IgnoredPunch[] | null;
}

// The connection view's form, in the order the save request sends it.
export interface ConnectorSettingsForm {
  base_url: string;
  api_token: string;
  is_enabled: boolean;
  verify_ssl: boolean;
  auto_sync_enabled: boolean;
  sync_interval_minutes: number;
  page_size: number;
  current_password: string;
  default_department_id: string;
  default_area_id: string;
}

export interface TerminalOption {
  id: string;
  name: string;
}

export type DiagnosticStatus = 'info' | 'success' | 'error';

export interface DiagnosticEntry {
  id: string;
  timestamp: string;
  stage: string;
  status: DiagnosticStatus;
  message: string;
}

export type LogFn = (stage: string, status: DiagnosticStatus, message: string) => void;
