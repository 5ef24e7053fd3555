// The consoles as chunks of their own: the sign-in screen's script does not carry them. Each
// chunk is fetched in the background once the shell has drawn its first screen, so that a console
// shown later renders at once instead of waiting behind the loading screen.
import { type ComponentType, lazy, useEffect, useState } from 'react';
import type { EmployeeConsoleProps } from '../employee_console/EmployeeConsole';
import type { HrConsoleProps } from '../hr_console/HrConsole';

function consoleChunk<P extends object>(load: () => Promise<ComponentType<P>>) {
  type Chunk = { default: ComponentType<P> };
  let loaded: Chunk | null = null;
  let loading: Promise<Chunk> | null = null;
  const preload = (): Promise<Chunk> =>
    (loading ??= load().then(
      (component) => (loaded = { default: component }),
      (failure: unknown) => {
        // A later showing tries again.
        loading = null;
        throw failure;
      },
    ));
  // React.lazy takes any thenable: one that answers at once lets a fetched chunk render without
  // suspending.
  const Component = lazy(() => {
    const chunk = loaded;
    return chunk ? ({ then: (resolve: (value: Chunk) => void) => resolve(chunk) } as Promise<Chunk>) : preload();
  });
  return { Component, preload };
}

const employeeChunk = consoleChunk<EmployeeConsoleProps>(() =>
  import('../employee_console/EmployeeConsole').then((module) => module.EmployeeConsole),
);
const hrChunk = consoleChunk<HrConsoleProps>(() => import('../hr_console/HrConsole').then((module) => module.HrConsole));

export const EmployeeConsole = employeeChunk.Component;
export const HrConsole = hrChunk.Component;

const chunks = [employeeChunk, hrChunk];

// Fetches both consoles once the shell has drawn its first screen; true once they are there (or
// failed: a console shown then tries again behind the loading screen).
export function useConsolesLoaded(): boolean {
  const [loaded, setLoaded] = useState(false);
  useEffect(() => {
    let gone = false;
    void Promise.all(
      chunks.map((chunk) =>
        chunk.preload().catch((failure: unknown) => console.error('Failed to load a console:', failure)),
      ),
    ).then(() => {
      if (!gone) setLoaded(true);
    });
    return () => {
      gone = true;
    };
  }, []);
  return loaded;
}
