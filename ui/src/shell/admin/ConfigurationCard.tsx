// The panel's tracking settings: shown, or edited in place. "Save" and "Cancel" both keep what
// was typed; nothing leaves the panel.
import type { PanelConfiguration } from './sample-data';

export interface ConfigurationCardProps {
  configuration: PanelConfiguration;
  editing: boolean;
  onChange: (configuration: PanelConfiguration) => void;
  onEdit: () => void;
  onDone: () => void;
}

// An emptied field reads as 0.
function fieldNumber(text: string): number {
  const value = Number(text);
  return text === '' || Number.isNaN(value) ? 0 : value;
}

export function ConfigurationCard({ configuration, editing, onChange, onEdit, onDone }: ConfigurationCardProps) {
  return (
    <section className="vz-card">
      <h2>System Configuration</h2>
      {editing ? (
        <div className="vz-admin-config-edit">
          <label className="vz-field">
            <span>Screenshot Interval (seconds)</span>
            <input
              type="number"
              value={configuration.screenshotInterval}
              onChange={(e) => onChange({ ...configuration, screenshotInterval: fieldNumber(e.target.value) })}
            />
          </label>
          <label className="vz-field">
            <span>Idle Threshold (seconds)</span>
            <input
              type="number"
              value={configuration.idleThreshold}
              onChange={(e) => onChange({ ...configuration, idleThreshold: fieldNumber(e.target.value) })}
            />
          </label>
          <div className="vz-row">
            <button type="button" className="vz-primary" onClick={onDone}>
              Save
            </button>
            <button type="button" className="vz-ghost" onClick={onDone}>
              Cancel
            </button>
          </div>
        </div>
      ) : (
        <div>
          <p>
            <strong>Screenshot interval:</strong> {configuration.screenshotInterval} seconds
          </p>
          <p>
            <strong>Idle threshold:</strong> {configuration.idleThreshold} seconds
          </p>
          <button type="button" className="vz-primary" onClick={onEdit}>
            Edit Configuration
          </button>
        </div>
      )}
    </section>
  );
}
