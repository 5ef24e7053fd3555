// A date field: a button with the chosen day ("05 Mar 2026") that opens the month panel beneath
// it, or, with `portalPopup`, floating above everything next to it (kept inside the window and
// following resizes and scrolls).
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type CSSProperties } from 'react';
import { createPortal } from 'react-dom';
import { calendarDateOf, formatShortDate } from '../../shared/hr-text';
import { CalendarPopup } from './CalendarPopup';
import { usePressOutside } from './use-press-outside';

export interface DatePickerProps {
  value: string;
  onChange: (key: string) => void;
  inputCls?: string;
  isDarkMode: boolean;
  max?: string;
  min?: string;
  placeholder?: string;
  enableYearJump?: boolean;
  dropdownAlign?: 'left' | 'right';
  portalPopup?: boolean;
  id?: string;
  'aria-invalid'?: boolean;
  'aria-describedby'?: string;
}

export const panelWidth = 288;

// Where the floating panel goes for a field at `rect` in a window of the given size.
export function floatingPanelPosition(rect: { left: number; right: number; top: number; bottom: number }, align: 'left' | 'right', enableYearJump: boolean, windowWidth: number, windowHeight: number): { left: number; top: number } {
  const height = enableYearJump ? 350 : 300;
  const wanted = align === 'right' ? rect.right - panelWidth : rect.left;
  const left = Math.max(8, Math.min(wanted, windowWidth - panelWidth - 8));
  const top = windowHeight - rect.bottom >= height + 8 ? rect.bottom + 8 : Math.max(8, rect.top - height - 8);
  return { left, top };
}

function monthOf(value: string): Date {
  const date = calendarDateOf(value);
  const now = new Date();
  return date ? new Date(date.getUTCFullYear(), date.getUTCMonth(), 1) : new Date(now.getFullYear(), now.getMonth(), 1);
}

export function DatePicker(props: DatePickerProps) {
  const { value, onChange, inputCls = '', isDarkMode, max, min, placeholder, enableYearJump = false, dropdownAlign = 'left', portalPopup = false } = props;
  const [open, setOpen] = useState(false);
  const [viewMonth, setViewMonth] = useState(() => monthOf(value));
  const [position, setPosition] = useState<{ left: number; top: number } | null>(null);
  const field = useRef<HTMLDivElement>(null);
  const panel = useRef<HTMLDivElement>(null);
  const close = useCallback(() => setOpen(false), []);
  usePressOutside([field, panel], close, open);

  useEffect(() => {
    if (open) setViewMonth(monthOf(value));
  }, [open, value]);

  useLayoutEffect(() => {
    if (!open || !portalPopup) return undefined;
    const place = () => {
      const rect = field.current?.getBoundingClientRect();
      if (rect) setPosition(floatingPanelPosition(rect, dropdownAlign, enableYearJump, window.innerWidth, window.innerHeight));
    };
    place();
    window.addEventListener('resize', place);
    window.addEventListener('scroll', place, true);
    return () => {
      window.removeEventListener('resize', place);
      window.removeEventListener('scroll', place, true);
    };
  }, [open, portalPopup, dropdownAlign, enableYearJump]);

  const popup = (
    <CalendarPopup
      value={value}
      onChange={onChange}
      isDarkMode={isDarkMode}
      viewMonth={viewMonth}
      setViewMonth={setViewMonth}
      minDate={min}
      maxDate={max}
      close={close}
      enableYearJump={enableYearJump}
      floating={portalPopup}
    />
  );
  const beneath: CSSProperties = dropdownAlign === 'right' ? { right: 0 } : { left: 0 };
  return (
    <div className="hr-datepicker" ref={field}>
      <button
        type="button"
        id={props.id}
        aria-invalid={props['aria-invalid']}
        aria-describedby={props['aria-describedby']}
        aria-expanded={open}
        className={`hr-date-button ${inputCls} ${value ? '' : 'hr-placeholder'}`}
        onClick={() => setOpen(!open)}
      >
        <span>{value ? formatShortDate(value) : placeholder || 'Select date'}</span>
        <span aria-hidden="true">📅</span>
      </button>
      {open &&
        (portalPopup
          ? createPortal(
              <div ref={panel} className="hr-floating-panel" style={{ position: 'fixed', zIndex: 1000, left: position?.left ?? -9999, top: position?.top ?? -9999 }}>
                {popup}
              </div>,
              document.body,
            )
          : (
              <div ref={panel} className="hr-date-panel" style={beneath}>
                {popup}
              </div>
            ))}
    </div>
  );
}
