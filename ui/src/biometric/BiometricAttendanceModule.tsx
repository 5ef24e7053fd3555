// The HR console's biometric attendance module: what the backend knows about fingerprint
// attendance, and the connector to the attendance-terminal server on this computer.
import './biometric.css';
import { ConnectionView } from './ConnectionView';
import { DiagnosticsView } from './DiagnosticsView';
import { EditHistoryDialog } from './EditHistoryDialog';
import { ExceptionsView, MappingView } from './MappingView';
import { FigureBand, ModuleBanners, ModuleHeader, ModuleSpinner, ViewTabs } from './ModuleFrame';
import { punchHistoryRows } from './punch-rules';
import { PunchesView } from './PunchesView';
import { PunchHistoryDialog } from './PunchHistoryDialog';
import { SummaryView } from './SummaryView';
import { TrackingHistoryDialog } from './TrackingHistoryDialog';
import { useBiometricModule } from './use-biometric-module';
import { useEditHistory } from './use-edit-history';
import { connectionChip, syncButtonLabel } from './view-rules';

export interface BiometricAttendanceModuleProps {
  token: string;
  isDarkMode: boolean;
}

const listOf = <T,>(value: T[] | null | undefined): T[] => (Array.isArray(value) ? value : []);

export function BiometricAttendanceModule({ token, isDarkMode }: BiometricAttendanceModuleProps) {
  const m = useBiometricModule(token);
  const edit = useEditHistory(m.call, m.editHistory);
  const { overview, connector, presence, handlers } = m;
  const data = overview.overview;
  const settings = data?.settings;
  const look = `bio ${isDarkMode ? 'bio--dark' : 'bio--light'}`;

  if (overview.loading) {
    return (
      <div className={look}>
        <ModuleSpinner />
      </div>
    );
  }

  const presenceActions = {
    onSetCheckout: handlers.setCheckout,
    onSave: handlers.saveCheckout,
    onCancel: presence.closeEditor,
    onRevert: handlers.revert,
    onHistory: handlers.openPunchHistory,
    onTrackingHistory: handlers.openTrackingHistory,
    onEditHistory: handlers.openEditHistory,
    onEditor: presence.editSessions,
  };
  const historySummary = m.punchHistory ? m.summaries.find((s) => s.emp_code === m.punchHistory?.code) : undefined;

  return (
    <div className={look}>
      <ModuleHeader
        chip={connectionChip(connector.trusted, connector.connected, settings)}
        date={overview.date}
        onDate={overview.setDate}
        syncLabel={syncButtonLabel(m.busy, connector.connected)}
        syncDisabled={m.busy || settings?.is_enabled === false}
        onSync={handlers.requestSync}
      />
      <ModuleBanners error={overview.error} onRetry={() => void overview.reload(true)} notice={m.notice} />
      <FigureBand stats={data?.stats} />
      <ViewTabs view={m.view} onView={handlers.setView} />
      {m.view === 'summary' && (
        <SummaryView overview={data} presence={presence} overviewDate={overview.date} busy={m.busy} {...presenceActions} />
      )}
      {m.view === 'punches' && <PunchesView punches={m.punches} states={m.states} search={overview.search} onSearch={overview.setSearch} />}
      {m.view === 'employees' && (
        <MappingView
          mappings={listOf(data?.mappings)}
          options={listOf(data?.employee_options)}
          search={overview.search}
          onSearch={overview.setSearch}
          busy={m.busy}
          onMap={handlers.map}
        />
      )}
      {m.view === 'exceptions' && <ExceptionsView exceptions={listOf(data?.exceptions)} />}
      {m.view === 'connection' && (
        <ConnectionView
          form={m.form}
          onForm={handlers.editForm}
          settings={settings}
          departments={connector.departments}
          areas={connector.areas}
          trustThisComputer={connector.trustThisComputer}
          onTrustThisComputer={connector.setTrustThisComputer}
          connected={connector.connected}
          credentialStored={connector.credentialStored}
          busy={m.busy}
          onSave={() => void handlers.saveSettings()}
          onConnect={handlers.connect}
          onForget={handlers.forget}
          runs={listOf(data?.sync_runs)}
        />
      )}
      {m.view === 'diagnostics' && <DiagnosticsView entries={m.entries} onClear={m.clearLog} />}

      {m.punchHistory && (
        <PunchHistoryDialog
          code={m.punchHistory.code}
          name={m.punchHistory.name}
          date={overview.date}
          rows={punchHistoryRows(m.punchHistory.code, m.punches, m.summaries)}
          states={m.states}
          summary={historySummary}
          editor={presence.editor}
          reason={m.reason}
          busy={m.busy}
          onReason={m.setReason}
          onIgnore={handlers.ignore}
          onRestore={handlers.restore}
          onAddCheckout={handlers.setCheckout}
          onSaveCheckout={handlers.saveCheckout}
          onCancelCheckout={presence.closeEditor}
          onCheckout={(checkout) => presence.editSessions({ checkout })}
          onClose={() => m.setPunchHistory(null)}
        />
      )}
      {m.trackingHistory && (
        <TrackingHistoryDialog
          name={m.trackingHistory.name}
          date={overview.date}
          day={presence.trackingDays[m.trackingHistory.id]}
          onClose={() => m.setTrackingHistory(null)}
        />
      )}
      {m.editHistory && <EditHistoryDialog target={m.editHistory} {...edit} onClose={() => m.setEditHistory(null)} />}
    </div>
  );
}
