// The test environment of scripts/with-test-env.sh, as the end-to-end files use it side by side:
// environments started at the same moment each get an X server of their own (from
// VZ_TEST_DISPLAY up), a network where the fakes' fixed ports are free, a keyring of their own,
// and folders (the temporary folder among them) that are gone once the command ends.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { canMakeNetwork, needs } from './lib/tool-needs.mjs';

const run = promisify(execFile);
const withTestEnv = fileURLToPath(new URL('../../scripts/with-test-env.sh', import.meta.url));

// Marks the root window and the keyring with this environment's own mark, holds port 8000, gives
// the other environments time to do the same, then reads both marks back.
const probe = `
  set -eu
  xprop -root -f VZ_ENV_MARK 8s -set VZ_ENV_MARK "$MARK"
  printf %s "$MARK" | secret-tool store --label=mark vz-env mark
  held="$XDG_RUNTIME_DIR/port"
  node -e 'require("net").createServer().listen(8000, "127.0.0.1", () => console.log("port 8000 held"))' >"$held" &
  holder=$!
  while [ ! -s "$held" ] && kill -0 "$holder" 2>/dev/null; do sleep 0.1; done
  sleep 3
  echo "display $DISPLAY"
  echo "data $XDG_DATA_HOME"
  echo "tmp $TMPDIR"
  echo "root $(xprop -root VZ_ENV_MARK)"
  echo "keyring $(secret-tool lookup vz-env mark)"
  cat "$held"
  kill "$holder" 2>/dev/null || true
`;

describe('environments side by side', needs(canMakeNetwork(), 'a network namespace (root and /dev/net/tun)'), () => {
  it('never share a display, a port, a keyring or a folder, and take displays from VZ_TEST_DISPLAY up', async () => {
    const first = 150;
    const marks = ['first', 'second', 'third', 'fourth'];
    const outputs = await Promise.all(marks.map((mark) =>
      run(withTestEnv, ['bash', '-c', probe], {
        env: { ...process.env, MARK: mark, VZ_TEST_DISPLAY: String(first), VZ_TEST_HOME: '' },
        timeout: 120_000,
      }).then(({ stdout }) => stdout)));

    const seen = outputs.map((text) => Object.fromEntries(
      text.trim().split('\n').map((line) => [line.slice(0, line.indexOf(' ')), line.slice(line.indexOf(' ') + 1)])));
    const displays = seen.map((env) => Number(env.display.slice(1)));
    assert.equal(new Set(displays).size, marks.length, `displays ${displays}`);
    for (const [i, env] of seen.entries()) {
      assert.ok(displays[i] >= first, `display ${env.display} from :${first} up`);
      assert.equal(env.port, '8000 held');
      assert.equal(env.root, `VZ_ENV_MARK(STRING) = "${marks[i]}"`);
      assert.equal(env.keyring, marks[i]);
      assert.equal(existsSync(env.data), false, `${env.data} removed`);
      assert.equal(path.dirname(env.tmp), path.dirname(env.data), 'the temporary folder is the environment\'s');
      assert.equal(existsSync(env.tmp), false, `${env.tmp} removed`);
    }
  });
});
