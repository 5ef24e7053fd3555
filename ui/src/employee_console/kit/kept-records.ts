// What the console has recorded and not yet delivered is kept in the web view's local storage as
// it changes (the program keeps that storage in its data folder, which only its owner may open),
// so that a crash, a forced sign-out or a closed window loses none of it: the next console sends
// it, under the sessions it was recorded in, before it closes a session left open.

// The part of the web platform's Storage the console uses; tests hand it a map.
export interface KeptStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
  removeItem(key: string): void;
}

// Closed activity segments waiting for the backend, and the open segment with its last sample.
export const pendingActivityKey = 'veraroZuzovaPendingActivity';

// The kept value, or null when there is none or it cannot be read.
export function readKept(storage: KeptStorage, key: string): unknown {
  try {
    const text = storage.getItem(key);
    return text === null ? null : (JSON.parse(text) as unknown);
  } catch {
    return null;
  }
}

// Writes the value, or removes the key for null. A storage that refuses (full) keeps what it
// held before; the records are still in memory and go out with the next delivery.
export function writeKept(
  storage: KeptStorage,
  key: string,
  value: unknown,
  log: { error(...args: unknown[]): void },
): void {
  try {
    if (value === null) storage.removeItem(key);
    else storage.setItem(key, JSON.stringify(value));
  } catch (error) {
    log.error('Failed to keep unsent records:', error);
  }
}

// An in-memory storage for tests and for a web view without local storage.
export function memoryStorage(): KeptStorage & { items: Map<string, string> } {
  const items = new Map<string, string>();
  return {
    items,
    getItem: (key) => items.get(key) ?? null,
    setItem: (key, value) => void items.set(key, value),
    removeItem: (key) => void items.delete(key),
  };
}
