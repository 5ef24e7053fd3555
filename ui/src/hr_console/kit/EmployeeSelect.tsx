// The employee chooser of the attendance, hours and salary forms: a button with the chosen
// employee and a panel with a search field (the caller filters the list) and the employees.
import { useCallback, useEffect, useRef, useState } from 'react';
import { shortDisplayName } from '../../shared/hr-text';
import type { EmployeeRecord } from './types';
import { usePressOutside } from './use-press-outside';

export interface EmployeeSelectProps {
  value: number;
  employees: EmployeeRecord[];
  query: string;
  onQueryChange: (query: string) => void;
  onChange: (id: number) => void;
  isDarkMode: boolean;
  inputCls?: string;
  // The accessible name of the closed button, for forms with more than one select.
  label?: string;
}

export function EmployeeSelect({ value, employees, query, onQueryChange, onChange, isDarkMode, inputCls = '', label }: EmployeeSelectProps) {
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  const search = useRef<HTMLInputElement>(null);
  const close = useCallback(() => setOpen(false), []);
  usePressOutside([root], close, open);
  useEffect(() => {
    if (open) search.current?.focus();
  }, [open]);
  const chosen = value ? employees.find((employee) => employee.id === value) : undefined;
  const choose = (id: number) => {
    onChange(id);
    setOpen(false);
  };
  return (
    <div className={`hr-select ${isDarkMode ? '' : 'hr-select-light'}`} ref={root}>
      <button
        type="button"
        className={`hr-select-button ${inputCls}`}
        aria-haspopup="true"
        aria-expanded={open}
        aria-label={label}
        onClick={() => setOpen(!open)}
      >
        <span>{chosen ? shortDisplayName(chosen.name) : 'Select Employee'}</span>
        <span aria-hidden="true">▾</span>
      </button>
      {open && (
        <div className="hr-select-panel">
          <input
            ref={search}
            type="search"
            value={query}
            placeholder="Search name, email, role, or ID"
            aria-label="Search employees"
            onChange={(event) => onQueryChange(event.target.value)}
          />
          <ul aria-label="Employees">
            <li>
              <button type="button" aria-pressed={value === 0} onClick={() => choose(0)}>
                Select Employee
              </button>
            </li>
            {employees.length === 0 ? (
              <li className="hr-muted">No employees found</li>
            ) : (
              employees.map((employee) => (
                <li key={employee.id}>
                  <button type="button" aria-pressed={employee.id === value} onClick={() => choose(employee.id)}>
                    <span className="hr-strong">{shortDisplayName(employee.name)}</span>
                    <span className="hr-muted hr-small">{employee.email}</span>
                    <span className="hr-muted hr-small">{`#${employee.id}`}</span>
                  </button>
                </li>
              ))
            )}
          </ul>
        </div>
      )}
    </div>
  );
}
