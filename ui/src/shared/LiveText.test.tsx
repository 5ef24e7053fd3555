// A live text follows what it listens to without any render of its own: each changed text comes
// as a new text node, an unchanged one keeps its node, and a render of the parent leaves it be.
import { act, render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { LiveText } from './LiveText';

function source(initial: string) {
  let value = initial;
  const listeners = new Set<() => void>();
  return {
    read: () => value,
    subscribe: (listener: () => void) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    set(next: string) {
      value = next;
      act(() => listeners.forEach((listener) => listener()));
    },
    listeners,
  };
}

describe('LiveText', () => {
  it('writes each new text as a new text node, keeps the node while the text stays, and stops at unmount', () => {
    const timer = source('00:00:01');
    let renders = 0;
    function Card({ note }: { note: string }) {
      renders += 1;
      return (
        <div>
          <LiveText aria-label="Session" subscribe={timer.subscribe} read={timer.read} />
          <small>{note}</small>
        </div>
      );
    }
    const { container, rerender, unmount } = render(<Card note="a" />);
    const span = container.querySelector('[aria-label="Session"]')!;
    const first = span.firstChild;
    expect(span.textContent).toBe('00:00:01');
    timer.set('00:00:01');
    expect(span.firstChild).toBe(first);
    timer.set('00:00:02');
    expect(span.childNodes).toHaveLength(1);
    expect(span.textContent).toBe('00:00:02');
    expect(span.firstChild).not.toBe(first);
    expect(renders).toBe(1);
    // The parent draws again: the text stays what the source says.
    rerender(<Card note="b" />);
    expect(span.textContent).toBe('00:00:02');
    expect(container.querySelector('small')!.textContent).toBe('b');
    unmount();
    expect(timer.listeners.size).toBe(0);
  });
});
