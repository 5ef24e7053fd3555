// Tracking records not yet confirmed by the backend, kept in the web view's local storage (the
// application's own data folder, readable by its user alone) so that they outlive the console and
// the process: the next console of the same user sends them. Each list belongs to one signed-in
// user; another user's console never reads it. Every change is written at once, read afresh from
// storage first, so two consoles of one page (one unmounting, the next mounting) never overwrite
// each other's changes. Without usable storage the list lives in memory for this page only.
const keyPrefix = 'veraroZuzovaPending';

const memoryLists = new Map<string, unknown[]>();
// Lists whose last write storage refused: memory holds the newer list from then on.
const memoryOnly = new Set<string>();

export class KeptRecords<T> {
  private readonly storageKey: string;

  constructor(
    kind: string,
    // The signed-in user's e-mail (case does not matter).
    owner: string,
    // Which records are the same record: a put replaces the kept one of the same identity.
    private readonly identity: (record: T) => string,
  ) {
    this.storageKey = `${keyPrefix}:${kind}:${owner.trim().toLowerCase()}`;
  }

  all(): T[] {
    if (memoryOnly.has(this.storageKey)) return [...(memoryLists.get(this.storageKey) as T[])];
    try {
      const text = localStorage.getItem(this.storageKey);
      if (text !== null) {
        const parsed: unknown = JSON.parse(text);
        if (Array.isArray(parsed)) return parsed as T[];
      }
    } catch {
      // Unreadable storage or text: what memory holds is all there is.
    }
    return [...((memoryLists.get(this.storageKey) as T[] | undefined) ?? [])];
  }

  put(record: T): void {
    const id = this.identity(record);
    const list = this.all();
    const at = list.findIndex((kept) => this.identity(kept) === id);
    if (at >= 0) list[at] = record;
    else list.push(record);
    this.write(list);
  }

  remove(record: T): void {
    const id = this.identity(record);
    this.write(this.all().filter((kept) => this.identity(kept) !== id));
  }

  clear(): void {
    this.write([]);
  }

  private write(list: T[]): void {
    memoryLists.set(this.storageKey, list);
    try {
      if (list.length === 0) localStorage.removeItem(this.storageKey);
      else localStorage.setItem(this.storageKey, JSON.stringify(list));
      memoryOnly.delete(this.storageKey);
    } catch {
      // A full or missing storage keeps the list in memory; the records still go out from here.
      memoryOnly.add(this.storageKey);
    }
  }
}
