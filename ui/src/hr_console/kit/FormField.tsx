// A labelled form field: the label in small bold capitals (a rose "*" when required), the field,
// and its error beneath. The field (one element) gets the label's id and the error's description.
import { Children, cloneElement, isValidElement, useId, type ReactElement, type ReactNode } from 'react';

export interface FormFieldProps {
  label: ReactNode;
  required?: boolean;
  error?: string;
  children: ReactNode;
}

interface FieldProps {
  id?: string;
  'aria-invalid'?: boolean;
  'aria-describedby'?: string;
}

export function FormField({ label, required, error, children }: FormFieldProps) {
  const generated = useId();
  const only = Children.count(children) === 1 && isValidElement(children) ? (children as ReactElement<FieldProps>) : null;
  const id = only?.props.id ?? generated;
  const errorId = `${id}-error`;
  const field = only
    ? cloneElement(only, { id, 'aria-invalid': error ? true : undefined, 'aria-describedby': error ? errorId : undefined })
    : children;
  return (
    <div className={error ? 'hr-field hr-field-invalid' : 'hr-field'}>
      <label className="hr-label" htmlFor={only ? id : undefined}>
        {label}
        {required && (
          <span className="hr-required" aria-hidden="true">
            {' '}
            *
          </span>
        )}
      </label>
      {field}
      {error && (
        <p className="hr-field-error" id={errorId}>
          {error}
        </p>
      )}
    </div>
  );
}
