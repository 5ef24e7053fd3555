// The module's diagnostics log and notice, both cleaned of the secrets the module has seen
// (the typed password, the bearer token, the terminal server's token, the connector secret).
import { useCallback, useRef, useState } from 'react';
import { apiBaseUrl } from '../shared/config';
import { appendDiagnostic, cleanLogText, firstDiagnosticEntry, makeDiagnosticEntry } from './diagnostics';
import type { DiagnosticEntry, LogFn, StatusNotice } from './types';

export function useModuleLog(token: string) {
  const [entries, setEntries] = useState<DiagnosticEntry[]>(() => [firstDiagnosticEntry(apiBaseUrl)]);
  const [notice, setNotice] = useState<StatusNotice | null>(null);
  const secrets = useRef(new Set<string>());
  secrets.current.add(token);

  const log = useCallback<LogFn>((stage, status, message) => {
    const entry = makeDiagnosticEntry(stage, status, message, secrets.current);
    setEntries((list) => appendDiagnostic(list, entry));
  }, []);
  const notify = useCallback((next: StatusNotice | null) => {
    setNotice(next ? { type: next.type, text: cleanLogText(next.text, secrets.current) } : null);
  }, []);
  const clearLog = useCallback(() => setEntries([]), []);
  const addSecret = useCallback((secret: string | null | undefined) => {
    if (secret) secrets.current.add(secret);
  }, []);

  return { entries, log, clearLog, notice, notify, addSecret };
}
