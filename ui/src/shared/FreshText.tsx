// A text that changes again and again (the clocks, the session timer, the idle figures), written as
// a new text node at each change. WebKit answers an edit of an existing text node's characters
// with some twenty display refreshes in the host and the web process after the frame that shows
// it; a new node costs the one frame only.
import { Fragment } from 'react';

export function FreshText({ text }: { text: string }) {
  return <Fragment key={text}>{text}</Fragment>;
}
