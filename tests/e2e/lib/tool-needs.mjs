// (Not named test-*.mjs: node --test would take such a file for a test.)
// Tests that need something of the test machine skip without it, so they can run anywhere.
// scripts/test.sh sets VZ_REQUIRE_TEST_TOOLS=1: there nothing is skipped for a missing tool, and
// the test fails on what is missing instead.
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';

export const testToolsRequired = () => !['', '0', undefined].includes(process.env.VZ_REQUIRE_TEST_TOOLS);

// Options for describe()/it(): a skip naming `what` unless `present` or tools are required.
export function needs(present, what) {
  return present || testToolsRequired() ? {} : { skip: `${what} is missing` };
}

// A network of its own can be made here, as scripts/with-test-env.sh makes one (root and
// /dev/net/tun).
export const canMakeNetwork = () =>
  existsSync('/dev/net/tun') && spawnSync('unshare', ['--net', 'true'], { stdio: 'ignore' }).status === 0;
