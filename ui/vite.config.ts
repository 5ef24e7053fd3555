import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

// The shell's module script, one chunk per console, one style sheet and the images and sounds as
// files of their own: the host compiles the built files into its asset table and serves them
// under its own origin.
export default defineConfig({
  plugins: [react()],
  base: '/',
  build: {
    target: 'es2022',
    assetsInlineLimit: 0,
    modulePreload: false,
    cssCodeSplit: false,
  },
  server: { port: 1420, strictPort: true },
  test: {
    environment: 'jsdom',
    // A test's time limit only catches a hang: on a machine whose processors are all busy a
    // render of a few hundred rows takes seconds, which must not fail a test that is right.
    testTimeout: 60_000,
    hookTimeout: 60_000,
    // The deployment settings the unit tests build on.
    env: { VITE_DEFAULT_SMTP_HOST: 'smtp.veraro.test' },
    projects: [
      {
        // The program runs only on the organisation's clock (the time-zone gate holds it there),
        // so the tests run on it too, whatever zone the shell that starts them is in.
        extends: true,
        test: {
          name: 'colombo',
          include: ['src/**/*.test.ts', 'src/**/*.test.tsx', 'lint/**/*.test.js'],
          env: { TZ: 'Asia/Colombo' },
        },
      },
      {
        // What must not depend on the system's zone (the date keys, the clocks and the day's
        // edges built on them) is tried again on a system clock set elsewhere.
        extends: true,
        test: {
          name: 'utc',
          include: ['src/**/*.zones.test.ts', 'src/**/*.zones.test.tsx'],
          env: { TZ: 'UTC' },
        },
      },
    ],
  },
});
