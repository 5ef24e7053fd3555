// The header clock and the long date show the organisation's clock on a system clock set to any
// zone, and turn to the new day at its midnight.
import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { HeaderClockText, LongDateText } from './ClockTexts';

const spaces = (text: string | null) => (text ?? '').replace(/\s/g, ' ');

beforeEach(() => {
  // One second before midnight in Colombo, 18:29:59 UTC.
  vi.useFakeTimers({ now: new Date('2026-07-11T18:29:59.000Z') });
});
afterEach(() => {
  vi.useRealTimers();
});

describe('the clock texts', () => {
  it('read Colombo’s time and date, and change day at its midnight', () => {
    const { getByLabelText, getByTestId } = render(
      <>
        <HeaderClockText aria-label="Clock" />
        <span data-testid="today">
          <LongDateText />
        </span>
      </>,
    );
    const clock = getByLabelText('Clock');
    const today = getByTestId('today');
    expect(spaces(clock.textContent)).toMatch(/11.* • 11:59:59 PM$/);
    expect(today.textContent).toMatch(/^Saturday,? 11 July 2026$/);
    act(() => {
      vi.advanceTimersByTime(1000);
    });
    expect(spaces(clock.textContent)).toMatch(/12.* • 12:00:00 AM$/);
    expect(today.textContent).toMatch(/^Sunday,? 12 July 2026$/);
  });
});
