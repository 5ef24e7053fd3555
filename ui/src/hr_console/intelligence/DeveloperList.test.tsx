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

// jsdom lays nothing out: the list's box is given the size the style sheet gives it, and each
// row the height it is drawn with.
beforeEach(() => {
  vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(640);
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
