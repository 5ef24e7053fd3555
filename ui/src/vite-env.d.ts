/// <reference types="vite/client" />

interface ImportMetaEnv {
  readonly VITE_API_BASE_URL?: string;
  readonly VITE_DESIGNATED_HR_EMAIL?: string;
  readonly VITE_APP_VERSION?: string;
  readonly VITE_DEFAULT_SMTP_HOST?: string;
  readonly VITE_TERMINAL_SERVER_URL?: string;
}
