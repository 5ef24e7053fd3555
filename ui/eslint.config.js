// Lint of the web UI: TypeScript parsing and the import rules of the UI's layout.
//
// - shared/ is the leaf every part may use; the shell may use the consoles (lazily).
// - No console (employee_console, hr_console, biometric) imports the shell or another console,
//   except that the HR console's frame and entry use the biometric module's entry file.
// - Inside a console, only frame/ and the entry file import the tab folders; a tab folder imports
//   its own folder, its console's kit/ and shared/; kit/ imports only kit/ and shared/.
// - Only shared/host.ts touches the host bridge; components (.tsx) do not import it.
//
// The tab folders are read from disk each run, so a new tab folder is held to the same rules as
// soon as it exists.
import { readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import importX from 'eslint-plugin-import-x';
import reactHooks from 'eslint-plugin-react-hooks';
import { createTypeScriptImportResolver } from 'eslint-import-resolver-typescript';
import tseslint from 'typescript-eslint';

const here = path.dirname(fileURLToPath(import.meta.url));
const src = path.join(here, 'src');

// Folders every part may import: shared code and the bundled images and sounds.
const common = ['./shared', './assets'];
// Test files may also use the shared test doubles.
const testSupport = './test-support';

// Folders of a console that are not tabs.
const consoleParts = new Set(['frame', 'kit']);

function tabFolders(consoleName) {
  try {
    return readdirSync(path.join(src, consoleName), { withFileTypes: true })
      .filter((entry) => entry.isDirectory() && !consoleParts.has(entry.name))
      .map((entry) => entry.name);
  } catch {
    return [];
  }
}

function consoleZones(consoleName, entryFile, frameMayImport = []) {
  const at = `src/${consoleName}`;
  const zones = [
    {
      target: `${at}/kit`,
      from: 'src',
      except: [...common, testSupport, `./${consoleName}/kit`],
      message: 'kit/ imports only kit/ and shared/.',
    },
    {
      target: [`${at}/frame`, `${at}/${entryFile}`],
      from: 'src',
      except: [...common, testSupport, `./${consoleName}`, ...frameMayImport],
      message: 'A console imports only itself and shared/.',
    },
  ];
  for (const tab of tabFolders(consoleName)) {
    zones.push({
      target: `${at}/${tab}`,
      from: 'src',
      except: [...common, testSupport, `./${consoleName}/kit`, `./${consoleName}/${tab}`],
      message: 'A tab imports only its own folder, its console\'s kit/ and shared/.',
    });
  }
  return zones;
}

const zones = [
  {
    target: 'src/shared',
    from: 'src',
    except: [...common, testSupport],
    message: 'shared/ imports only shared/.',
  },
  ...consoleZones('employee_console', 'EmployeeConsole.tsx'),
  ...consoleZones('hr_console', 'HrConsole.tsx', ['./biometric/BiometricAttendanceModule.tsx']),
  {
    target: 'src/biometric',
    from: 'src',
    except: [...common, testSupport, './biometric'],
    message: 'The biometric module imports only itself and shared/.',
  },
  // Files of a console outside its frame, kit and tabs (none today) follow the console rule.
  ...['employee_console', 'hr_console'].map((consoleName) => ({
    target: `src/${consoleName}`,
    from: ['src/shell', ...['employee_console', 'hr_console', 'biometric']
      .filter((other) => other !== consoleName)
      .map((other) => `src/${other}`)],
    except: consoleName === 'hr_console' ? ['./BiometricAttendanceModule.tsx'] : [],
    message: 'No console imports the shell or another console.',
  })),
  {
    target: 'src/**/*.tsx',
    from: 'src/shared/host.ts',
    message: 'Components reach the host through hooks or API modules.',
  },
];

export default tseslint.config(
  { ignores: ['dist/**', 'node_modules/**'] },
  {
    files: ['src/**/*.{ts,tsx}'],
    languageOptions: {
      parser: tseslint.parser,
      parserOptions: { ecmaFeatures: { jsx: true }, sourceType: 'module' },
    },
    plugins: { 'import-x': importX, 'react-hooks': reactHooks },
    settings: {
      'import-x/resolver-next': [createTypeScriptImportResolver({ project: path.join(here, 'tsconfig.json') })],
    },
    rules: {
      // An import the resolver cannot follow would escape the boundary rule unseen.
      'import-x/no-unresolved': 'error',
      'import-x/no-restricted-paths': ['error', { basePath: here, zones }],
      'react-hooks/rules-of-hooks': 'error',
      'react-hooks/exhaustive-deps': 'error',
      'no-restricted-syntax': [
        'error',
        {
          selector: "MemberExpression[property.name='__VZ_HOST__']",
          message: 'Only shared/host.ts touches the host bridge.',
        },
      ],
    },
  },
  {
    files: ['src/shared/host.ts', 'src/test-support/**', 'src/**/*.test.{ts,tsx}'],
    rules: { 'no-restricted-syntax': 'off' },
  },
);
