// The Screenshots tab: the library grouped by employee or one employee's screenshots, with the
// date and text filters, the deletion notice, the delete-all panel, the deletion dialog and the
// full-size preview.
import './screenshots.css';
import { useMemo } from 'react';
import { shortDisplayName } from '../../shared/hr-text';
import type { HrConsoleContext } from '../kit/console-context';
import { DatePicker } from '../kit/DatePicker';
import { ErrorBanner, NoticeBanner } from '../kit/Feedback';
import { SearchField } from '../kit/SearchField';
import { DeletionDialog } from './DeletionDialog';
import { EmployeeShots } from './EmployeeShots';
import { LibraryGrid } from './LibraryGrid';
import { ScreenshotPreview } from './ScreenshotPreview';
import { libraryView } from './screenshot-library';
import type { ScreenshotsTabState } from './use-screenshots-tab';

export function ScreenshotsTab({ ctx, tab: shots }: { ctx: HrConsoleContext; tab: ScreenshotsTabState }) {
  const { isDarkMode } = ctx;
  const { group } = shots;
  const groups = useMemo(() => libraryView(shots.library, shots.search, shots.dateFilter), [shots.library, shots.search, shots.dateFilter]);
  const inEmployee = group !== null;
  const deletingAll = shots.deletingKey === 'all';
  return (
    <div className="hr-tab hr-screenshots">
      <div className="hr-card hr-section-head">
        <div>
          <h2>{group ? shortDisplayName(group.employee.name) : 'Screenshot Library'}</h2>
          <p className="hr-muted">{inEmployee ? 'Review and manage this employee screenshots.' : 'Select an employee to view their screenshots.'}</p>
        </div>
        <div className="hr-toolbar hr-shot-toolbar">
          {inEmployee && (
            <button type="button" className="hr-secondary" onClick={shots.backToLibrary}>
              Back to Employees
            </button>
          )}
          <SearchField
            value={shots.search}
            onChange={shots.setSearch}
            placeholder={inEmployee ? 'Search app, date, or session' : 'Search employee, email, or ID'}
          />
          <DatePicker value={shots.dateFilter} onChange={shots.setDateFilter} placeholder="Filter date" isDarkMode={isDarkMode} dropdownAlign="right" />
          {shots.dateFilter && (
            <button type="button" className="hr-secondary" onClick={() => shots.setDateFilter('')}>
              Clear Date
            </button>
          )}
          <button type="button" className="hr-secondary" disabled={shots.loading} onClick={() => void shots.loadScreenshotLibrary()}>
            {shots.loading ? 'Refreshing...' : 'Refresh'}
          </button>
        </div>
      </div>

      <NoticeBanner status={shots.notice} />
      {shots.loadError && <ErrorBanner message={shots.loadError} onRetry={() => void shots.loadScreenshotLibrary()} />}

      <section className="hr-card hr-shot-danger-panel" aria-label="Delete All Screenshots">
        <div>
          <h3>Delete All Screenshots</h3>
          <p className="hr-muted">
            Separate final action: deletes every screenshot from Cloudinary and removes all screenshot records from the database.
          </p>
        </div>
        <button type="button" className="hr-danger" disabled={deletingAll || shots.total === 0} onClick={shots.askDeleteAll}>
          {deletingAll ? 'Deleting All...' : `Delete All (${shots.total})`}
        </button>
      </section>

      {shots.loading ? (
        <div className="hr-spinner" role="progressbar" aria-label="Loading screenshots" />
      ) : inEmployee ? (
        <EmployeeShots shots={shots} group={group} />
      ) : (
        <LibraryGrid
          groups={groups}
          filtered={shots.search.trim() !== '' || shots.dateFilter !== ''}
          onOpen={shots.openEmployee}
        />
      )}

      {shots.pending && <DeletionDialog shots={shots} deletion={shots.pending} />}
      {shots.preview && <ScreenshotPreview shot={shots.preview} onClose={() => shots.setPreview(null)} />}
    </div>
  );
}
