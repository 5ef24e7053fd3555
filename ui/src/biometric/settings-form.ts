// The connection view's form: its values at mount and how each overview load refreshes it.
import type { BiometricSettings, ConnectorSettingsForm } from './types';

// The terminal server on this computer: the loopback address, port 81, plain HTTP.
export const defaultTerminalServerUrl: string =
  (import.meta.env.VITE_TERMINAL_SERVER_URL ?? '').trim() || 'http://127.0.0.1:81';

export const syncIntervalChoices = [1, 2, 5, 10, 15, 30, 60] as const;

export function initialSettingsForm(): ConnectorSettingsForm {
  return {
    base_url: defaultTerminalServerUrl,
    api_token: '',
    is_enabled: true,
    verify_ssl: false,
    auto_sync_enabled: false,
    sync_interval_minutes: 5,
    page_size: 100,
    current_password: '',
    default_department_id: '',
    default_area_id: '',
  };
}

const idText = (value: unknown) => (value === null || value === undefined ? '' : String(value));

const flag = (value: unknown, kept: boolean) => (typeof value === 'boolean' ? value : kept);

// Every field but the typed token and password from the backend's settings.
export function formFromSettings(form: ConnectorSettingsForm, settings: BiometricSettings | null | undefined): ConnectorSettingsForm {
  const s = settings ?? {};
  return {
    ...form,
    base_url: s.base_url ? s.base_url : form.base_url,
    is_enabled: flag(s.is_enabled, form.is_enabled),
    verify_ssl: flag(s.verify_ssl, form.verify_ssl),
    auto_sync_enabled: flag(s.auto_sync_enabled, form.auto_sync_enabled),
    sync_interval_minutes: s.sync_interval_minutes ? Number(s.sync_interval_minutes) : 5,
    page_size: s.page_size ? Number(s.page_size) : 100,
    default_department_id: idText(s.default_department_id),
    default_area_id: idText(s.default_area_id),
  };
}
