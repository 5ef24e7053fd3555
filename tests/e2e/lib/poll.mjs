// The pause before the next look of a wait on a state: short at first, so that a state that comes
// at once is seen at once, then longer, so that a wait of minutes does not keep the page, its
// driver and this process busy with looks (each costs them processor time the other tests need).
export function pollPause(look) {
  return Math.min(20 * 1.5 ** look, 200);
}
