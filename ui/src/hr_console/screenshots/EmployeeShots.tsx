// The employee view: the visible screenshots of one employee with selection, deletion and the
// preview of a thumbnail.
import { useState } from 'react';
import { screenshotImageUrl, shortDisplayName } from '../../shared/hr-text';
import { OwnerBadge } from './LibraryGrid';
import { allVisibleSelected, captureTimeText, employeeView, screenshotLabel, toggleVisible, type EmployeeScreenshots, type HrScreenshot } from './screenshot-library';
import type { ScreenshotsTabState } from './use-screenshots-tab';

export function EmployeeShots({ shots, group }: { shots: ScreenshotsTabState; group: EmployeeScreenshots }) {
  const visible = employeeView(group.screenshots, shots.search, shots.dateFilter);
  const visibleIds = visible.map((shot) => shot.id);
  const allSelected = allVisibleSelected(shots.selection, visibleIds);
  const deletingSelected = shots.deletingKey === 'selected';
  const deletingEmployee = shots.deletingKey === `employee-${group.employee.id}`;
  return (
    <section className="hr-card hr-shot-employee" aria-label="Employee screenshots">
      <div className="hr-section-head">
        <div className="hr-shot-employee-head">
          <OwnerBadge owner={group.employee} />
          <div>
            <p className="hr-strong">{shortDisplayName(group.employee.name)}</p>
            <p className="hr-muted">{group.employee.email}</p>
            <p>{`${group.screenshots.length} screenshots`}</p>
          </div>
        </div>
        <div className="hr-toolbar">
          <button
            type="button"
            className="hr-secondary"
            disabled={visible.length === 0}
            onClick={() => shots.setSelection(toggleVisible(shots.selection, visibleIds))}
          >
            {allSelected ? 'Clear Visible' : 'Select Visible'}
          </button>
          <button type="button" className="hr-danger" disabled={shots.selection.size === 0 || deletingSelected} onClick={shots.askDeleteSelected}>
            {deletingSelected ? 'Deleting...' : `Delete Selected (${shots.selection.size})`}
          </button>
          <button type="button" className="hr-danger" disabled={deletingEmployee} onClick={() => shots.askDeleteEmployee(group)}>
            {deletingEmployee ? 'Deleting...' : 'Delete Employee Screenshots'}
          </button>
        </div>
      </div>
      <ul className="hr-shot-grid" aria-label="Screenshots">
        {visible.map((shot) => (
          <li key={shot.id} className="hr-shot">
            <label className="hr-shot-select">
              <input type="checkbox" checked={shots.selection.has(shot.id)} onChange={() => shots.toggleSelected(shot.id)} />
              Select
            </label>
            <Thumbnail shot={shot} onOpen={() => shots.setPreview(shot)} />
            <p className="hr-small">{captureTimeText(shot)}</p>
            <p className="hr-strong">{screenshotLabel(shot)}</p>
            <button
              type="button"
              className="hr-danger hr-small hr-shot-delete"
              disabled={shots.deletingKey === `shot-${shot.id}`}
              onClick={() => shots.askDeleteOne(shot)}
            >
              {shots.deletingKey === `shot-${shot.id}` ? '...' : 'Delete'}
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
}

// The thumbnail over the text "Cloud image unavailable", which shows when there is no address
// or the image does not load.
function Thumbnail({ shot, onOpen }: { shot: HrScreenshot; onOpen: () => void }) {
  const source = screenshotImageUrl(shot.image_url);
  const [failed, setFailed] = useState(false);
  const shown = source !== null && !failed;
  return (
    <div className="hr-shot-thumb">
      <span className="hr-muted">Cloud image unavailable</span>
      {shown && (
        <button type="button" className="hr-shot-open" aria-label={`Open screenshot ${screenshotLabel(shot)}`} onClick={onOpen}>
          <img src={source} alt={screenshotLabel(shot)} loading="lazy" onError={() => setFailed(true)} />
        </button>
      )}
    </div>
  );
}
