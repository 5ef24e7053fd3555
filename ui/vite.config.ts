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
    include: ['src/**/*.test.ts', 'src/**/*.test.tsx', 'lint/**/*.test.js'],
    // The deployment settings the unit tests build on.
    env: { VITE_DEFAULT_SMTP_HOST: 'smtp.veraro.test' },
  },
});
