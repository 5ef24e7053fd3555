// `next`, or `previous` when both hold the same data (as JSON): a reload or a poll that finds
// everything as it was keeps the values it had, so the state does not change and nothing renders.
export function sameOrNew<V>(previous: V, next: V): V {
  return previous === next || JSON.stringify(previous) === JSON.stringify(next) ? previous : next;
}
