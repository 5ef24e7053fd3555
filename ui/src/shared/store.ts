// A small observable state holder: the page's engines keep their rendered state here and
// components read it through useSyncExternalStore.
import { useSyncExternalStore } from 'react';

export class Store<T extends object> {
  private state: T;
  private readonly listeners = new Set<() => void>();

  constructor(initial: T) {
    this.state = initial;
  }

  get = (): T => this.state;

  // Listeners hear of a change only when a value actually changed, so a sample that finds
  // everything as it was costs no render.
  set(patch: Partial<T> | ((state: T) => Partial<T>)): void {
    const next = typeof patch === 'function' ? patch(this.state) : patch;
    const keys = Object.keys(next) as Array<keyof T>;
    if (keys.every((key) => Object.is(this.state[key], next[key]))) return;
    this.state = { ...this.state, ...next };
    for (const listener of Array.from(this.listeners)) listener();
  }

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };
}

export function useStore<T extends object>(store: Store<T>): T {
  return useSyncExternalStore(store.subscribe, store.get, store.get);
}

// One value of the store: the component renders again only when that value changes, not on
// every change of the store. `select` returns a plain value or a reference the store keeps.
export function useStoreValue<T extends object, V>(store: Store<T>, select: (state: T) => V): V {
  return useSyncExternalStore(store.subscribe, () => select(store.get()), () => select(store.get()));
}
