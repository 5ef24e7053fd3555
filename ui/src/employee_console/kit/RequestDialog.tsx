// The frame of the console's request forms (leave, manual hours, support ticket): the dialog with
// Cancel and the submit button, and the form's success and error notices above its fields.
import type { ReactNode } from 'react';
import { Overlay } from './Overlay';

export interface RequestFormState {
  submitting: boolean;
  success: boolean;
  error: string | null | undefined;
  close: () => void;
  submit: () => unknown;
}

interface RequestDialogProps {
  title: string;
  labelledBy: string;
  state: RequestFormState;
  submitLabel: string;
  successText: string;
  children: ReactNode;
}

export function RequestDialog({ title, labelledBy, state, submitLabel, successText, children }: RequestDialogProps) {
  const locked = state.submitting || state.success;
  return (
    <Overlay
      title={title}
      labelledBy={labelledBy}
      onClose={state.close}
      footer={
        <>
          <button type="button" className="ec-ghost" disabled={state.submitting} onClick={state.close}>
            Cancel
          </button>
          <button type="button" className="ec-primary" disabled={locked} onClick={() => void state.submit()}>
            {submitLabel}
          </button>
        </>
      }
    >
      {state.success && <div className="ec-success">{successText}</div>}
      {state.error && (
        <div className="ec-error" role="alert">
          {state.error}
        </div>
      )}
      {children}
    </Overlay>
  );
}
