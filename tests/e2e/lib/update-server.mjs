// The fake update endpoint (../../fakes/update-server.mjs) on the address the automation build
// asks for its releases (https://localhost:8443/version/latest.json), with a certificate
// authority of its own, and the releases it serves: manifests and packages signed by minisign.
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { makeCertificates } from '../../fakes/lib/test-ca.mjs';

const script = fileURLToPath(new URL('../../fakes/update-server.mjs', import.meta.url));

export const manifestPath = '/version/latest.json';

export async function startUpdateServer({ dir, port = 8443 }) {
  const www = join(dir, 'www');
  mkdirSync(www, { recursive: true });
  const tls = makeCertificates(dir, 'Test Update CA');
  const child = spawn(process.execPath, [script, '--root', www, '--key', tls.keyFile,
    '--cert', tls.certFile, '--port', String(port)], { stdio: ['ignore', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (c) => { stderr += c; });
  await new Promise((resolve, reject) => {
    createInterface({ input: child.stdout }).once('line', (line) =>
      (line === `PORT ${port}` ? resolve() : reject(new Error(`update server: ${line}`))));
    child.once('exit', (code) => reject(new Error(`update server exited (${code}): ${stderr}`)));
  });
  const file = (path) => join(www, ...path.split('/').filter(Boolean));
  return {
    ca: tls.ca,
    url: (path) => `https://localhost:${port}${path}`,
    // Serves `body` (text or bytes) at `path` from now on; null serves nothing there (404).
    serve(path, body) {
      if (body === null) {
        rmSync(file(path), { force: true });
        return;
      }
      mkdirSync(dirname(file(path)), { recursive: true });
      writeFileSync(file(path), body);
    },
    async stop() {
      if (child.exitCode !== null || child.signalCode !== null) return;
      const exited = new Promise((resolve) => child.once('exit', resolve));
      child.kill('SIGKILL');
      await exited;
    },
  };
}

// A minisign key pair without a password, made in `dir`.
export function makeSigningKey(dir, name) {
  const key = { pub: join(dir, `${name}.pub`), sec: join(dir, `${name}.key`) };
  execFileSync('minisign', ['-G', '-W', '-p', key.pub, '-s', key.sec], { stdio: 'pipe' });
  return key;
}

// The text of the minisign signature of `bytes` made with `key`, as the manifest carries it
// (base64 of the .minisig file).
export function signatureOf(bytes, key, dir) {
  const file = join(dir, 'signed-package');
  writeFileSync(file, bytes);
  execFileSync('minisign', ['-S', '-s', key.sec, '-m', file, '-x', `${file}.minisig`], { stdio: 'pipe' });
  return readFileSync(`${file}.minisig`).toString('base64');
}

// The bytes by which a release build marks its executable with its version; the updater reads
// the version to install from them.
export const releaseVersionMarker = (version) => Buffer.from(`VZ-RELEASE-VERSION=${version}\0`, 'latin1');

// A release manifest offering `version` with one package for this program's platform.
export function manifest({ version, notes = 'Fixes', date = '2026-07-20T00:00:00Z', url, signature,
  target = 'linux-x86_64' }) {
  return JSON.stringify({ version, notes, pub_date: date, platforms: { [target]: { url, signature } } });
}

// The key whose packages the program at `binary` accepts: scripts/test.sh makes it in the build
// folder (update-signing/) and configures the build with its public half. Null when the build
// was configured otherwise.
export function buildSigningKey(binary) {
  const folder = dirname(binary);
  const key = { pub: join(folder, 'update-signing', 'key.pub'), sec: join(folder, 'update-signing', 'key.sec') };
  try {
    const cache = readFileSync(join(folder, 'CMakeCache.txt'), 'utf8');
    const configured = /^VZ_UPDATER_PUBKEY:STRING=(.*)$/m.exec(cache)?.[1];
    readFileSync(key.sec);
    return configured && configured === readFileSync(key.pub).toString('base64') ? key : null;
  } catch {
    return null;
  }
}

// The program's HTTPS client trusts the system's certificate store only. This runs the driver,
// and so the program, in a private mount namespace whose system store holds `ca` as well: the
// way a deployment's update server is trusted, seen by these processes only.
const systemStore = '/etc/ssl/certs/ca-certificates.crt';
const privateMounts = ['unshare', '--mount', '--propagation', 'private', '--'];

export const canTrustPrivately = () => spawnSync(privateMounts[0], [...privateMounts.slice(1), 'true']).status === 0;

export function trustingWrapper(ca, dir) {
  const store = join(dir, 'ca-certificates.crt');
  writeFileSync(store, Buffer.concat([readFileSync(systemStore), Buffer.from('\n'), readFileSync(ca)]));
  return [...privateMounts, 'sh', '-c', `mount --bind "$0" ${systemStore} && exec "$@"`, store];
}
