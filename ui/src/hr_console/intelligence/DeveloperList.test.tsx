// A long developer list draws a window of its rows, and the search still reaches every employee.
import { fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { EmployeeRecord } from '../kit/types';
import { DeveloperList } from './DeveloperList';

const employees: EmployeeRecord[] = Array.from({ length: 500 }, (_, i) => ({
  id: i + 1,
  name: `Person ${String(i + 1).padStart(3, '0')}`,
  email: `person${i + 1}@veraro.test`,
  role: 'Developer',
}));

// jsdom lays nothing out: every box is given the height the style sheet lets the list's box
// have, 640 px of content, plus its own padding as a browser adds it around the content; each row
// the height it is drawn with. So a scrolling box that carried the rows not drawn as its own
// padding would grow by them and draw every row.
const pixels = (value: string) => Number.parseFloat(value) || 0;
beforeEach(() => {
  vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockImplementation(function (this: HTMLElement) {
    return 640 + pixels(this.style.paddingTop) + pixels(this.style.paddingBottom);
  });
  vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(300);
  vi.spyOn(HTMLElement.prototype, 'offsetHeight', 'get').mockReturnValue(60);
});
afterEach(() => vi.restoreAllMocks());

describe('DeveloperList', () => {
  it('draws a few rows of 500, and a search finds and selects one far down the list', () => {
    const onSelect = vi.fn();
    const { rerender } = render(<DeveloperList employees={employees} selectedId={1} search="" onSearch={() => {}} onSelect={onSelect} />);
    const drawn = screen.getAllByRole('listitem').length;
    expect(drawn).toBeGreaterThan(0);
    expect(drawn).toBeLessThan(30);
    expect(screen.getByRole('button', { name: /PERSON 001/, pressed: true })).toBeTruthy();

    rerender(<DeveloperList employees={employees} selectedId={1} search="person480@" onSearch={() => {}} onSelect={onSelect} />);
    expect(screen.getAllByRole('listitem')).toHaveLength(1);
    fireEvent.click(screen.getByRole('button', { name: /PERSON 480/ }));
    expect(onSelect).toHaveBeenCalledWith(employees[479]);

    rerender(<DeveloperList employees={employees} selectedId={1} search="nobody" onSearch={() => {}} onSelect={onSelect} />);
    expect(screen.getByText('No matching developers')).toBeTruthy();
  });
});
