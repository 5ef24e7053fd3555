// The one line that says a remember-me could not be kept for the next start: set when the save
// fails, cleared at the next sign-in and at every sign-out, shown over whatever screen is up.
import { useSyncExternalStore } from 'react';

let notice = '';
const listeners = new Set<() => void>();

export function setRememberNotice(text: string): void {
  if (text === notice) return;
  notice = text;
  for (const listener of listeners) listener();
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function RememberNotice() {
  const text = useSyncExternalStore(subscribe, () => notice);
  if (!text) return null;
  return (
    <div className="vz-remember-notice" role="status">
      <span>{text}</span>
      <button type="button" aria-label="Dismiss" onClick={() => setRememberNotice('')}>
        ×
      </button>
    </div>
  );
}
