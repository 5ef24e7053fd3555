// A changed text comes as a new text node, an unchanged one keeps its node.
import { render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { FreshText } from './FreshText';

describe('FreshText', () => {
  it('writes each new text as a new text node and keeps the node while the text stays', () => {
    const { container, rerender } = render(
      <span>
        <FreshText text="00:00:01" />
      </span>,
    );
    const span = container.querySelector('span')!;
    const first = span.firstChild;
    expect(span.textContent).toBe('00:00:01');
    rerender(
      <span>
        <FreshText text="00:00:01" />
      </span>,
    );
    expect(span.firstChild).toBe(first);
    rerender(
      <span>
        <FreshText text="00:00:02" />
      </span>,
    );
    expect(span.childNodes).toHaveLength(1);
    expect(span.textContent).toBe('00:00:02');
    expect(span.firstChild).not.toBe(first);
    expect(first?.textContent).toBe('00:00:01');
  });
});
