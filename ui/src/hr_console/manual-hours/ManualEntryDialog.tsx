// The dialog that logs office activity hours for the selected employees, or edits one HR entry.
import { toDateKey } from '../../shared/time';
import { Dialog } from '../kit/Dialog';
import { EmployeeAvatar } from '../kit/EmployeeAvatar';
import { FormField } from '../kit/FormField';
import type { HrConsoleContext } from '../kit/console-context';
import { employeeMatches } from '../kit/employee-search';
import { durationLine, manualActivityTypes } from './manual-hours-rules';
import type { ManualHoursState } from './use-manual-hours';

export function ManualEntryDialog({ ctx, panel }: { ctx: HrConsoleContext; panel: ManualHoursState }) {
  const { entry } = panel;
  if (!entry.open) return null;
  const { form, errors, editing, saving, selected } = entry;
  const listed = ctx.lists.employees.filter((employee) => employee.is_active !== false && employeeMatches(employee, entry.search));
  const toggle = (id: number) => panel.editEntry({ selected: selected.includes(id) ? selected.filter((s) => s !== id) : [...selected, id] });
  const toggleAll = () => {
    const ids = listed.map((employee) => employee.id);
    const all = ids.length > 0 && ids.every((id) => selected.includes(id));
    panel.editEntry({ selected: all ? selected.filter((id) => !ids.includes(id)) : [...new Set([...selected, ...ids])] });
  };
  return (
    <Dialog
      title={editing ? 'Edit Manual Log Hours' : 'Manual Log Hours'}
      subtitle={
        <>
          <span className="hr-label">Attendance Adjustment</span> {editing ? 'Update this HR-added work entry.' : 'Add one office activity to every selected employee.'}
        </>
      }
      onClose={panel.closeEntry}
      closeDisabled={saving}
      wide
      footer={
        <>
          <button type="button" className="hr-secondary" onClick={panel.closeEntry} disabled={saving}>
            Cancel
          </button>
          <button type="button" className="hr-primary" disabled={saving} onClick={() => void panel.saveEntry()}>
            {saving ? 'Saving...' : editing ? 'Update Hours' : `Add Hours${selected.length > 0 ? ` (${selected.length})` : ''}`}
          </button>
        </>
      }
    >
      {errors.form && (
        <div className="hr-notice hr-notice-error" role="alert">
          {errors.form}
        </div>
      )}
      <div className="hr-manual-form">
        {editing ? (
          <div className="hr-field">
            <span className="hr-label">Employee</span>
            <div className="hr-strong">{editing.employeeName}</div>
            <div className="hr-muted hr-small">{editing.employeeEmail}</div>
          </div>
        ) : (
          <div className="hr-field">
            <span className="hr-label">Employees ({selected.length} selected)</span>
            <div className="hr-manual-pick">
              <input type="search" aria-label="Search employees" placeholder="Search employees" value={entry.search} onChange={(event) => panel.editEntry({ search: event.target.value })} />
              <button type="button" className="hr-secondary" onClick={toggleAll}>
                Toggle All Results
              </button>
            </div>
            <ul className="hr-manual-people" aria-label="Employees">
              {listed.map((employee) => (
                <li key={employee.id}>
                  <label>
                    <input type="checkbox" checked={selected.includes(employee.id)} onChange={() => toggle(employee.id)} />
                    <EmployeeAvatar employee={employee} size={28} />
                    <span>
                      {employee.name} <span className="hr-muted hr-small">{employee.email}</span>
                    </span>
                  </label>
                </li>
              ))}
            </ul>
            {errors.employees && <p className="hr-field-error">{errors.employees}</p>}
          </div>
        )}
        <div className="hr-manual-times">
          <FormField label="Work Date" required error={errors.date}>
            <input type="date" max={toDateKey(new Date())} value={form.date} onChange={(event) => panel.editForm({ date: event.target.value })} />
          </FormField>
          <FormField label="Start Time" required error={errors.startTime}>
            <input type="time" value={form.startTime} onChange={(event) => panel.editForm({ startTime: event.target.value })} />
          </FormField>
          <FormField label="End Time" required error={errors.endTime}>
            <input type="time" value={form.endTime} onChange={(event) => panel.editForm({ endTime: event.target.value })} />
          </FormField>
        </div>
        <p className="hr-muted hr-small">{durationLine(form.startTime, form.endTime)}</p>
        <FormField label="Activity Type" required>
          <select value={form.activityType} onChange={(event) => panel.editForm({ activityType: event.target.value })}>
            {manualActivityTypes.map((type) => (
              <option key={type} value={type}>
                {type}
              </option>
            ))}
          </select>
        </FormField>
        <FormField label="Reason / Description" required error={errors.reason}>
          <input
            maxLength={500}
            placeholder={form.activityType === 'Other' ? 'Describe the activity' : `Example: ${form.activityType} - project planning`}
            value={form.reason}
            onChange={(event) => panel.editForm({ reason: event.target.value })}
          />
        </FormField>
        <FormField label="Notes (Optional)">
          <textarea rows={3} maxLength={2000} placeholder="Add any attendance or participation details" value={form.notes} onChange={(event) => panel.editForm({ notes: event.target.value })} />
        </FormField>
      </div>
    </Dialog>
  );
}
