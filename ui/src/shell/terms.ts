// The record of the accepted terms. Only an acceptance of the current terms version counts.

import { termsAcceptanceKey } from './storage-keys';

export const termsVersion = '2026-07-12';

export function hasAcceptedTerms(): boolean {
  try {
    const record = JSON.parse(localStorage.getItem(termsAcceptanceKey) ?? 'null') as unknown;
    return (
      record !== null && typeof record === 'object' && (record as { version?: unknown }).version === termsVersion
    );
  } catch {
    return false;
  }
}

export function recordTermsAcceptance(now: Date = new Date()): void {
  localStorage.setItem(termsAcceptanceKey, JSON.stringify({ version: termsVersion, accepted_at: now.toISOString() }));
}
