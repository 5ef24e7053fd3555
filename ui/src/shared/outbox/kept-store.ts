// The kept copy of one user's outbox: the host's own file of that user (readable by the user
// alone, written whole and replaced atomically), so that a write that fails, a full disk
// included, is seen. Each entry is one record under its own id.
import { invoke } from '../host';

export interface KeptEntry {
  id: string;
  record: unknown;
}

export interface KeptStore {
  load(): Promise<KeptEntry[]>;
  // One atomic write: `put` adds or replaces entries by id, `drop` removes them.
  update(put: KeptEntry[], drop: string[]): Promise<void>;
}

// The store key of a signed-in user: the e-mail, trimmed and lower-cased.
export function userKey(email: string): string {
  return email.trim().toLowerCase().slice(0, 256) || 'unknown-user';
}

export function hostKeptStore(user: string): KeptStore {
  return {
    async load() {
      const reply = await invoke<unknown>('load_kept_records', { user });
      const entries =
        reply !== null && typeof reply === 'object' ? (reply as { entries?: unknown }).entries : undefined;
      if (!Array.isArray(entries)) throw 'The kept records could not be read: the answer holds no entries';
      return entries.filter(
        (entry): entry is KeptEntry =>
          entry !== null && typeof entry === 'object' && typeof (entry as KeptEntry).id === 'string',
      );
    },
    async update(put, drop) {
      await invoke('update_kept_records', { user, put, drop });
    },
  };
}
