// "Select Developer": the whole employee list with the console's search; a click selects. The
// list scrolls in a box of its own and draws only the rows in view (and a few beyond), so 500
// employees cost what 20 do.
import { useVirtualizer } from '@tanstack/react-virtual';
import { useMemo, useRef } from 'react';
import { shortDisplayName } from '../../shared/hr-text';
import { EmployeeAvatar } from '../kit/EmployeeAvatar';
import { employeeMatches } from '../kit/employee-search';
import { SearchField } from '../kit/SearchField';
import type { EmployeeRecord } from '../kit/types';

export interface DeveloperListProps {
  employees: EmployeeRecord[];
  selectedId: number;
  search: string;
  onSearch: (text: string) => void;
  onSelect: (employee: EmployeeRecord) => void;
}

// A row's height and the gap between rows as the style sheet draws them; the rows drawn are
// measured, so these only place the rows not yet drawn.
const rowHeight = 60;
const rowGap = 6;
// The scrolling box's size before it is measured: its most, which a long list fills.
const listBox = { width: 300, height: 640 };

export function DeveloperList({ employees, selectedId, search, onSearch, onSelect }: DeveloperListProps) {
  const matching = useMemo(() => employees.filter((e) => employeeMatches(e, search)), [employees, search]);
  const scroller = useRef<HTMLDivElement>(null);
  const rows = useVirtualizer({
    count: matching.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => rowHeight,
    gap: rowGap,
    overscan: 4,
    initialRect: listBox,
    getItemKey: (index) => matching[index].id,
  });
  const shown = rows.getVirtualItems();
  // The rows before and after the drawn ones are the list's padding, inside the scrolling box:
  // the box keeps its bounded height and scrolls over the whole list.
  const before = shown.length ? shown[0].start : 0;
  const after = shown.length ? rows.getTotalSize() - shown[shown.length - 1].end : 0;
  return (
    <aside className="hr-card hr-developer-list" aria-label="Select Developer">
      <h3>Select Developer</h3>
      <SearchField value={search} onChange={onSearch} placeholder="Name, email, role, or ID" />
      {matching.length === 0 ? (
        <p className="hr-muted">No matching developers</p>
      ) : (
        <div ref={scroller} className="hr-developer-scroll">
          <ul style={{ paddingTop: before, paddingBottom: after }}>
            {shown.map((row) => {
              const employee = matching[row.index];
              return (
                <li key={row.key} data-index={row.index} ref={rows.measureElement}>
                  <button
                    type="button"
                    className={employee.id === selectedId ? 'hr-developer hr-developer-selected' : 'hr-developer'}
                    aria-pressed={employee.id === selectedId}
                    onClick={() => onSelect(employee)}
                  >
                    <EmployeeAvatar employee={employee} size={40} />
                    <span className="hr-developer-text">
                      <span className="hr-strong">{shortDisplayName(employee.name)}</span>
                      <span className="hr-muted">{employee.role}</span>
                    </span>
                    <span className="hr-tone-accent hr-strong">{`${Number(employee.productivityScore) || 0}%`}</span>
                  </button>
                </li>
              );
            })}
          </ul>
        </div>
      )}
    </aside>
  );
}
