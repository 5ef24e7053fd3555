// The library view: one card per employee with screenshots that pass the filters.
import { chartColorFor, initialsColorOn, personInitials, shortDisplayName } from '../../shared/hr-text';
import { EmptyState } from '../kit/Feedback';
import type { EmployeeScreenshots, ScreenshotOwner } from './screenshot-library';

export function OwnerBadge({ owner }: { owner: ScreenshotOwner }) {
  return (
    <span className="hr-avatar hr-shot-owner" style={{ background: chartColorFor(owner.id), color: initialsColorOn(chartColorFor(owner.id)) }} aria-hidden="true">
      {personInitials(owner.name)}
    </span>
  );
}

export interface LibraryGridProps {
  groups: EmployeeScreenshots[];
  filtered: boolean;
  onOpen: (employee: ScreenshotOwner) => void;
}

export function LibraryGrid({ groups, filtered, onOpen }: LibraryGridProps) {
  if (groups.length === 0) {
    return (
      <EmptyState
        icon="🖼️"
        title="No Screenshots Found"
        message={filtered ? 'No employees match the current screenshot filters.' : 'There are no screenshots saved yet.'}
      />
    );
  }
  return (
    <ul className="hr-shot-library" aria-label="Screenshot library">
      {groups.map(({ employee, screenshots }) => (
        <li key={employee.id}>
          <button type="button" className="hr-card hr-shot-group" onClick={() => onOpen(employee)}>
            <OwnerBadge owner={employee} />
            <span className="hr-strong">{shortDisplayName(employee.name)}</span>
            <span className="hr-muted">{employee.email}</span>
            <span>{`${screenshots.length} screenshots`}</span>
            <span className="hr-link">View screenshots</span>
          </button>
        </li>
      ))}
    </ul>
  );
}
