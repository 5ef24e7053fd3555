// Numbers the requests of one view so that only the reply of the latest is applied: a reply
// that arrives after the selection moved on (another employee, day or period) is dropped.
import { useState } from 'react';

export interface RequestSequence {
  // Starts a request (or marks every running one as stale) and returns its number.
  next(): number;
  isCurrent(ticket: number): boolean;
}

export function createRequestSequence(): RequestSequence {
  let latest = 0;
  return {
    next: () => ++latest,
    isCurrent: (ticket) => ticket === latest,
  };
}

export function useRequestSequence(): RequestSequence {
  return useState(createRequestSequence)[0];
}
