// The holiday type chooser of the calendar forms.
import { useCallback, useRef, useState } from 'react';
import { usePressOutside } from './use-press-outside';

export const holidayTypes = [
  { value: 'Public', label: 'Public / Poya Holiday' },
  { value: 'Mercantile', label: 'Mercantile Holiday' },
  { value: 'Company', label: 'Company Specific' },
] as const;

export interface HolidayTypeSelectProps {
  value: string;
  onChange: (value: string) => void;
  isDarkMode: boolean;
  inputCls?: string;
}

export function HolidayTypeSelect({ value, onChange, isDarkMode, inputCls = '' }: HolidayTypeSelectProps) {
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  const close = useCallback(() => setOpen(false), []);
  usePressOutside([root], close, open);
  const chosen = holidayTypes.find((type) => type.value === value);
  return (
    <div className={`hr-select ${isDarkMode ? '' : 'hr-select-light'}`} ref={root}>
      <button type="button" className={`hr-select-button ${inputCls}`} aria-haspopup="listbox" aria-expanded={open} onClick={() => setOpen(!open)}>
        <span>{chosen ? chosen.label : 'Select Holiday Type'}</span>
        <span aria-hidden="true">▾</span>
      </button>
      {open && (
        <ul className="hr-select-panel" role="listbox" aria-label="Holiday type">
          {holidayTypes.map((type) => (
            <li key={type.value} role="option" aria-selected={type.value === value}>
              <button
                type="button"
                onClick={() => {
                  onChange(type.value);
                  setOpen(false);
                }}
              >
                <span>{type.label}</span>
                {type.value === value && <span aria-hidden="true">✓</span>}
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
