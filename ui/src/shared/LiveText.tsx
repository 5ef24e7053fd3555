// Texts and marks that change again and again (the clocks, the session timer, the idle figures,
// the pulsing dots), kept out of React's renders: a leaf draws its box once, listens to what it
// shows and, when that changes, changes the one DOM node itself. A tick then runs no render, no
// reconciliation and no effects, only the change that the frame shows.
// A changed text goes in as a new text node rather than an edit of the old node's characters:
// WebKit answers such an edit with some twenty display refreshes after the frame that shows it;
// a new node costs the one frame only.
import { type HTMLAttributes, type RefObject, useLayoutEffect, useRef } from 'react';

// Calls `onChange` whenever what a leaf shows may have changed; returns the function that stops.
export type Subscribe = (onChange: () => void) => () => void;

// Runs `apply` once the element is in the page, after every render, and on every change
// `subscribe` reports; `subscribe` should be a stable function (a module's or a store's).
export function useLiveNode<E extends HTMLElement>(subscribe: Subscribe | null, apply: (element: E) => void): RefObject<E | null> {
  const node = useRef<E>(null);
  const latest = useRef(apply);
  latest.current = apply;
  useLayoutEffect(() => {
    if (node.current) latest.current(node.current);
  });
  useLayoutEffect(() => {
    if (!subscribe) return undefined;
    return subscribe(() => {
      if (node.current) latest.current(node.current);
    });
  }, [subscribe]);
  return node;
}

// Puts `text` into the element as a new text node, unless it shows that text already.
function writeText(element: HTMLElement, text: string): void {
  if (element.textContent === text && element.childNodes.length === 1) return;
  element.textContent = text;
}

export interface LiveTextProps extends Omit<HTMLAttributes<HTMLSpanElement>, 'children'> {
  subscribe: Subscribe;
  read: () => string;
}

// A span whose text is `read()`, brought up to date on every change `subscribe` reports.
export function LiveText({ subscribe, read, ...attributes }: LiveTextProps) {
  const ref = useLiveNode<HTMLSpanElement>(subscribe, (element) => writeText(element, read()));
  return <span ref={ref} {...attributes} />;
}
