// Starts the fake media host (tests/fakes/media-host.mjs) for an end-to-end test and talks to
// its control endpoints.
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { readFileSync } from 'node:fs';
import { Agent, request } from 'node:https';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { buildFastSleep } from './app.mjs';

const script = fileURLToPath(new URL('../../fakes/media-host.mjs', import.meta.url));

// The program's environment for the screenshot road of a test: the Colombo zone, the media
// host's secret and the trust of its authority and certificate (made in `work`), and the sleep
// shim that shortens the scheduler's waits to seconds.
export function screenshotRoadEnv({ media, secret, work }) {
  return {
    TZ: 'Asia/Colombo',
    CLOUDINARY_API_SECRET: secret,
    VZ_DANGEROUS_MEDIA_CA_FILE: media.ca,
    VZ_DANGEROUS_MEDIA_CERT_FILE: join(work, 'server.pem'),
    LD_PRELOAD: buildFastSleep(work),
  };
}

export async function startMediaHost({ port = 8443, secret, certDir }) {
  const child = spawn(process.execPath, [script, '--port', String(port), '--api-secret', secret,
    '--cert-dir', certDir], { stdio: ['ignore', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (c) => { stderr += c; });
  const ready = await new Promise((resolve, reject) => {
    const lines = createInterface({ input: child.stdout });
    lines.once('line', (line) => resolve(JSON.parse(line)));
    child.once('exit', (code) => reject(new Error(`media host exited (${code}): ${stderr}`)));
  });
  const agent = new Agent({ ca: readFileSync(ready.ca) });
  const call = (method, path, body) => new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port: ready.port, method, path, agent,
      servername: 'localhost', headers: { 'content-type': 'application/json' } }, (res) => {
      let text = '';
      res.on('data', (c) => { text += c; });
      res.on('end', () => resolve(JSON.parse(text)));
    });
    req.on('error', reject);
    req.end(body === undefined ? undefined : JSON.stringify(body));
  });
  return {
    ca: ready.ca,
    port: ready.port,
    uploads: () => call('GET', '/__control/uploads'),
    setMode: (mode) => call('POST', '/__control/mode', { mode }),
    // Answers every upload still held in the mode "held": {released: how many}.
    release: () => call('POST', '/__control/release'),
    async stop() {
      if (child.exitCode !== null) return;
      child.kill('SIGTERM');
      await new Promise((resolve) => child.once('exit', resolve));
    },
  };
}
