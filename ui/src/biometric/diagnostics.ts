// The diagnostics log: an in-memory list of the module's steps, newest first, at most 100
// entries. Every message passes through `cleanLogText` so that no address carries user
// information and no secret the module knows of is written out.
import type { DiagnosticEntry, DiagnosticStatus } from './types';

export const maxDiagnosticEntries = 100;

export function firstDiagnosticEntry(apiBaseUrl: string, now: Date = new Date()): DiagnosticEntry {
  return {
    id: 'ui-start',
    timestamp: now.toISOString(),
    stage: 'Desktop UI',
    status: 'info',
    message: `Biometric module loaded. Backend API: ${stripUrlUserInfo(apiBaseUrl)}`,
  };
}

function randomHex(): string {
  const bytes = new Uint8Array(4);
  crypto.getRandomValues(bytes);
  return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
}

export function makeDiagnosticEntry(
  stage: string,
  status: DiagnosticStatus,
  message: string,
  secrets: Iterable<string> = [],
  now: Date = new Date(),
): DiagnosticEntry {
  return {
    id: `${now.getTime()}-${randomHex()}`,
    timestamp: now.toISOString(),
    stage,
    status,
    message: cleanLogText(message, secrets),
  };
}

// Puts `entry` at the head of the log and keeps the first 100 entries.
export function appendDiagnostic(log: readonly DiagnosticEntry[], entry: DiagnosticEntry): DiagnosticEntry[] {
  return [entry, ...log].slice(0, maxDiagnosticEntries);
}

// Removes "user:password@" from every address in a text ("http://a:b@host/" gives
// "http://host/").
export function stripUrlUserInfo(text: string): string {
  return text.replace(/\b([a-z][a-z0-9+.-]*:\/\/)[^\s/?#@]*@/gi, '$1');
}

const hidden = '[hidden]';

// The text with user information stripped from addresses and every known secret (tokens,
// passwords, the connector secret) replaced. Short values are left alone: they would match
// ordinary words.
export function cleanLogText(text: string, secrets: Iterable<string> = []): string {
  let out = stripUrlUserInfo(text);
  for (const secret of secrets) {
    if (secret && secret.length >= 4) out = out.split(secret).join(hidden);
  }
  return out;
}
