// Everything the module holds for one mount: the log and notice, the overview, the connection,
// the presence table, the dialogs, and the handlers of every button.
import { useCallback, useMemo, useState } from 'react';
import { adjustSummary, ignorePunch, restorePunch, revertSummary, saveConnectorSettings, updateMapping, type ActionIo } from './actions';
import { createBackendCall } from './biometric-api';
import { localDateKey } from './biometric-text';
import { needsReauthorization } from './connector';
import { deviceName, hostCredentialStore, hostTerminalFetch, installationId } from './connector-host';
import type { ConnectorIo } from './connector-io';
import type { ReasonRow } from './PunchHistoryDialog';
import { derivedPunchStates } from './punch-rules';
import { formFromSettings, initialSettingsForm } from './settings-form';
import type { BiometricDailySummary, BiometricSettings, BiometricView, ConnectorSettingsForm } from './types';
import { useConnector } from './use-connector';
import type { EditHistoryTarget } from './use-edit-history';
import { useModuleLog } from './use-module-log';
import { useOverview } from './use-overview';
import { usePresence } from './use-presence';

export interface PunchHistoryTarget {
  code: string;
  name: string;
}

const rowName = (row: BiometricDailySummary) => row.employee?.name || 'Unmatched employee';

export function useBiometricModule(token: string) {
  const call = useMemo(() => createBackendCall(token), [token]);
  const { entries, log, clearLog, notice, notify, addSecret } = useModuleLog(token);
  const [busy, setBusy] = useState(false);
  const [view, setView] = useState<BiometricView>('summary');
  const [form, setForm] = useState<ConnectorSettingsForm>(initialSettingsForm);
  const onSettings = useCallback((settings: BiometricSettings | null | undefined) => setForm((f) => formFromSettings(f, settings)), []);
  const overview = useOverview(token, call, log, onSettings);
  const io = useMemo<ConnectorIo>(
    () => ({ call, terminal: hostTerminalFetch, credentials: hostCredentialStore, log, notify, installationId, deviceName, today: () => localDateKey() }),
    [call, log, notify],
  );
  const { reload: reloadOverview } = overview;
  const silentOverview = useCallback(() => void reloadOverview(false), [reloadOverview]);
  const connector = useConnector({ io, token, setBusy, reloadOverview: silentOverview, addSecret, timerKeys: [overview.date, overview.search] });
  const presence = usePresence(token, call, overview.date, overview.overview?.summaries);

  const [punchHistory, setPunchHistory] = useState<PunchHistoryTarget | null>(null);
  const [reason, setReason] = useState<ReasonRow | null>(null);
  const [trackingHistory, setTrackingHistory] = useState<{ id: string; name: string } | null>(null);
  const [editHistory, setEditHistory] = useState<EditHistoryTarget | null>(null);

  const punches = useMemo(() => (Array.isArray(overview.overview?.punches) ? overview.overview.punches : []), [overview.overview]);
  const summaries = useMemo(() => (Array.isArray(overview.overview?.summaries) ? overview.overview.summaries : []), [overview.overview]);
  const states = useMemo(() => derivedPunchStates(punches), [punches]);

  const actionIo: ActionIo = { call, notify, log };
  const withBusy = async (action: () => Promise<boolean>, after: () => void) => {
    setBusy(true);
    if (await action()) after();
    setBusy(false);
  };
  const reloadBoth = () => {
    void reloadOverview(false);
    void presence.reload(true);
  };

  const handlers = {
    setView,
    requestSync: () => {
      if (!connector.config) {
        setView('connection');
        notify({ type: 'error', text: 'Connect this HR computer before synchronizing.' });
        return;
      }
      void connector.runSync(connector.config, false);
    },
    setCheckout: (row: BiometricDailySummary) => {
      if (row.date && row.date !== overview.date) overview.setDate(row.date);
      void presence.openEditor(row, overview.date);
    },
    saveCheckout: (id: string | number) => {
      const editor = presence.editor;
      if (!editor) return;
      void withBusy(() => adjustSummary(actionIo, id, editor.checkin, editor.checkout), () => {
        presence.closeEditor();
        reloadBoth();
      });
    },
    revert: (id: string | number) => void withBusy(() => revertSummary(actionIo, id), reloadBoth),
    openPunchHistory: (row: BiometricDailySummary) => {
      if (row.date && row.date !== overview.date) overview.setDate(row.date);
      setPunchHistory({ code: row.emp_code, name: rowName(row) });
    },
    openTrackingHistory: (row: BiometricDailySummary) => setTrackingHistory({ id: String(row.employee?.id), name: rowName(row) }),
    openEditHistory: (row: BiometricDailySummary) => setEditHistory({ code: row.emp_code, name: rowName(row), date: row.date || overview.date }),
    ignore: (id: string | number, text: string) =>
      void withBusy(() => ignorePunch(actionIo, id, text), () => {
        setReason(null);
        reloadBoth();
      }),
    restore: (id: string | number) => void withBusy(() => restorePunch(actionIo, id), reloadBoth),
    map: (id: string | number, employeeId: string) => void withBusy(() => updateMapping(actionIo, id, employeeId), silentOverview),
    editForm: (fields: Partial<ConnectorSettingsForm>) => setForm((f) => ({ ...f, ...fields })),
    saveSettings: async () => {
      setBusy(true);
      const saved = form;
      const replySettings = await saveConnectorSettings(actionIo, saved);
      if (replySettings) {
        const reauthorize = needsReauthorization(saved, overview.overview?.settings);
        setForm((f) => ({ ...f, api_token: '', current_password: '' }));
        connector.afterSettingsSaved(reauthorize, replySettings);
        void reloadOverview(false);
      }
      setBusy(false);
    },
    connect: () => {
      if (busy) return;
      void connector.unlock(form.current_password, () => setForm((f) => ({ ...f, current_password: '' })));
    },
    forget: () => void connector.revoke(),
  };

  return {
    busy,
    view,
    form,
    notice,
    entries,
    clearLog,
    overview,
    connector,
    presence,
    punches,
    summaries,
    states,
    punchHistory,
    setPunchHistory,
    reason,
    setReason,
    trackingHistory,
    setTrackingHistory,
    editHistory,
    setEditHistory,
    call,
    handlers,
  };
}
