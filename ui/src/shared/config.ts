// Settings of the build that the UI reads, and the UI's own version text.

function trimTrailingSlash(url: string): string {
  return url.endsWith('/') ? url.slice(0, -1) : url;
}

// The backend's base address (scheme, host, optional port), without a trailing "/".
export const apiBaseUrl: string = trimTrailingSlash(
  (import.meta.env.VITE_API_BASE_URL ?? '').trim() || 'http://localhost:8000',
);

// The one designated HR account, held in lower case.
export const designatedHrEmail: string = (
  (import.meta.env.VITE_DESIGNATED_HR_EMAIL ?? '').trim() || 'hr@veraro.test'
).toLowerCase();

// The mail server the e-mail settings offer before the backend names one (a deployment setting).
export const defaultSmtpHost: string = (import.meta.env.VITE_DEFAULT_SMTP_HOST ?? '').trim();

// The version text shown in the consoles' footers.
export const appVersion = '0.2.0';
