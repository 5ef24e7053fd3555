// The web view's local-storage keys of the shell. The access token is never among them.

export const userRoleKey = 'userRole';
export const userEmailKey = 'userEmail';
export const assignedHrKey = 'assignedHr';
export const rememberLoginKey = 'veraroZuzovaRememberLogin';
export const rememberedRoleKey = 'veraroZuzovaRememberedRole';
export const legacyRememberedEmailKey = 'veraroZuzovaRememberedEmail';
export const termsAcceptanceKey = 'veraro_zuzova_terms_acceptance';
export const installationIdKey = 'installation_id';
export const hrInstallationIdKey = 'hr_installation_id';
// Older builds kept the token here; a start removes them.
export const staleTokenKeys = ['authToken', 'access_token'] as const;

export function rememberedEmailKey(role: string): string {
  return `${legacyRememberedEmailKey}:${role}`;
}
