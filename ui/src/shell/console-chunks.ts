// The consoles as chunks of their own: the sign-in screen's script does not carry them. Each
// chunk is fetched in the background once the shell has drawn its first screen, so that a console
// shown later renders at once instead of waiting behind the loading screen.
import { type ComponentType, lazy } from 'react';
import type { EmployeeConsoleProps } from '../employee_console/EmployeeConsole';
import type { HrConsoleProps } from '../hr_console/HrConsole';

function consoleChunk<P extends object>(load: () => Promise<ComponentType<P>>) {
  let loaded: { default: ComponentType<P> } | null = null;
  let loading: Promise<{ default: ComponentType<P> }> | null = null;
  const preload = () =>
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
  const Component = lazy(() =>
    loaded ? ({ then: (resolve: (value: typeof loaded) => void) => resolve(loaded) } as Promise<{ default: ComponentType<P> }>) : preload(),
  );
  return { Component, preload };
}

const employeeChunk = consoleChunk<EmployeeConsoleProps>(() =>
  import('../employee_console/EmployeeConsole').then((module) => module.EmployeeConsole),
);
const hrChunk = consoleChunk<HrConsoleProps>(() => import('../hr_console/HrConsole').then((module) => module.HrConsole));

export const EmployeeConsole = employeeChunk.Component;
export const HrConsole = hrChunk.Component;

export function preloadConsoles(): void {
  for (const chunk of [employeeChunk, hrChunk]) {
    chunk.preload().catch((failure: unknown) => console.error('Failed to load a console:', failure));
  }
}
