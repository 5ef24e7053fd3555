// "Manage Leave Reasons": the template form on the left, the templates on the right.
import { Dialog } from '../kit/Dialog';
import { NoticeBanner } from '../kit/Feedback';
import { FormField } from '../kit/FormField';
import { templateLeaveTypes, type ReasonTemplatesState } from './use-reason-templates';

export function ReasonTemplatesDialog({ templates: state }: { templates: ReasonTemplatesState }) {
  const { form, busy } = state;
  return (
    <Dialog title="Manage Leave Reasons" subtitle="Create the reason options employees can select when requesting leave." onClose={state.close} wide>
      <NoticeBanner status={state.notice} />
      <div className="hr-leave-templates">
        <form
          aria-label={state.editingId === null ? 'New Template' : 'Edit Template'}
          onSubmit={(event) => {
            event.preventDefault();
            void state.saveReasonTemplate();
          }}
        >
          <h3>{state.editingId === null ? 'New Template' : 'Edit Template'}</h3>
          <FormField label="Template Name" required>
            <input className="hr-input" maxLength={120} placeholder="e.g. Medical Appointment" value={form.name} onChange={(event) => state.change({ name: event.target.value })} />
          </FormField>
          <FormField label="Applicable Leave Type" required>
            <select className="hr-input" value={form.leaveType} onChange={(event) => state.change({ leaveType: event.target.value })}>
              {templateLeaveTypes.map((type) => (
                <option key={type} value={type}>
                  {type}
                </option>
              ))}
            </select>
          </FormField>
          <FormField label="Default Reason" required>
            <textarea className="hr-input" rows={4} maxLength={1000} placeholder="Professional reason shown on the request" value={form.defaultReason} onChange={(event) => state.change({ defaultReason: event.target.value })} />
          </FormField>
          <FormField label="Display Order">
            <input className="hr-input" type="number" value={form.displayOrder} onChange={(event) => state.change({ displayOrder: Number(event.target.value) })} />
          </FormField>
          <div className="hr-field">
            <span className="hr-label">Status</span>
            <label>
              <input type="checkbox" checked={form.isActive} onChange={(event) => state.change({ isActive: event.target.checked })} /> Active
            </label>
          </div>
          <div className="hr-leave-actions">
            {state.editingId !== null && (
              <button type="button" className="hr-secondary" onClick={state.cancelEdit}>
                Cancel Edit
              </button>
            )}
            <button type="submit" className="hr-primary" disabled={busy}>
              {busy ? 'Saving…' : 'Save Template'}
            </button>
          </div>
        </form>
        {state.templates.length === 0 ? (
          <p className="hr-muted">No leave reason templates found.</p>
        ) : (
          <ul className="hr-leave-template-list" aria-label="Leave reason templates">
            {state.templates.map((template) => (
              <li key={template.id} aria-label={template.name}>
                <strong>{template.name}</strong> <span className="hr-leave-badge hr-leave-badge-blue">{template.leaveType}</span>{' '}
                <span className={`hr-leave-badge ${template.isActive ? 'hr-leave-badge-emerald' : 'hr-leave-badge-rose'}`}>{template.isActive ? 'Active' : 'Inactive'}</span>
                <p>{template.defaultReason}</p>
                <button type="button" className="hr-secondary" onClick={() => state.edit(template)}>
                  Edit
                </button>{' '}
                <button type="button" className="hr-secondary" disabled={busy} onClick={() => void state.toggleReasonTemplate(template)}>
                  {template.isActive ? 'Deactivate' : 'Activate'}
                </button>
              </li>
            ))}
          </ul>
        )}
      </div>
    </Dialog>
  );
}
