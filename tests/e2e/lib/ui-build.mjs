// Builds the web UI once for the browser tests and reuses the build while the sources are
// unchanged (a content hash of the UI's sources names the folder).
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, renameSync, rmSync, statSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const uiDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../ui');

function addTree(hash, dir) {
  for (const name of readdirSync(dir).sort()) {
    const file = path.join(dir, name);
    if (statSync(file).isDirectory()) addTree(hash, file);
    else if (!/\.test\.tsx?$/.test(name)) hash.update(file).update(readFileSync(file));
  }
}

// The backend address the test build is made with; the static server puts the address of the
// test's own fake backend in its place, so one build serves every test.
export const placeholderApiBaseUrl = 'http://localhost:65531';

// The folder of a build against the backend at `apiBaseUrl`.
export function builtUi({ apiBaseUrl = placeholderApiBaseUrl } = {}) {
  const hash = createHash('sha256').update(apiBaseUrl);
  for (const file of ['index.html', 'vite.config.ts', 'package-lock.json']) {
    hash.update(readFileSync(path.join(uiDir, file)));
  }
  addTree(hash, path.join(uiDir, 'src'));
  addTree(hash, path.join(uiDir, 'public'));
  // Kept outside the test environments' own temporary folders, so that every file reuses it.
  const outDir = path.join(process.env.VZ_SHARED_TMPDIR || os.tmpdir(), `vz-ui-e2e-${hash.digest('hex').slice(0, 16)}`);
  if (!existsSync(path.join(outDir, 'index.html'))) {
    // Built beside the folder and renamed into place, so test files running side by side never
    // see half a build; when two build at once, the first to finish keeps its folder.
    const building = mkdtempSync(`${outDir}.building-`);
    try {
      execFileSync('npx', ['vite', 'build', '--outDir', building, '--emptyOutDir', '--logLevel', 'error'], {
        cwd: uiDir,
        env: { ...process.env, VITE_API_BASE_URL: apiBaseUrl, VITE_DESIGNATED_HR_EMAIL: 'hr@veraro.test', VITE_DEFAULT_SMTP_HOST: 'smtp.veraro.test' },
        stdio: ['ignore', 'ignore', 'inherit'],
      });
      renameSync(building, outDir);
    } catch (error) {
      if (!existsSync(path.join(outDir, 'index.html'))) throw error;
    } finally {
      rmSync(building, { recursive: true, force: true });
    }
  }
  return outDir;
}
