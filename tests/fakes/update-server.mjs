// A local HTTPS update endpoint for the updater's tests: serves the files of a folder by exact
// path (read at request time, so a test may write them after the server has started), and a
// redirect to plain http at /redirect-to-http/<path>.
//   node tests/fakes/update-server.mjs --root DIR --key KEY.pem --cert CERT.pem [--port N]
// Listens on 127.0.0.1, on a free port unless --port names one, and prints "PORT <n>" once it
// listens.
import https from 'node:https';
import { readFile } from 'node:fs/promises';
import { readFileSync } from 'node:fs';
import path from 'node:path';

const arg = (name) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : undefined;
};
const root = path.resolve(arg('--root'));

const server = https.createServer({ key: readFileSync(arg('--key')), cert: readFileSync(arg('--cert')) }, async (req, res) => {
  const pathname = decodeURIComponent(new URL(req.url, 'https://localhost').pathname);
  if (pathname.startsWith('/redirect-to-http/')) {
    const port = server.address().port;
    res.writeHead(302, { location: `http://localhost:${port}/${pathname.slice('/redirect-to-http/'.length)}` }).end();
    return;
  }
  const file = path.join(root, pathname);
  if (!file.startsWith(root + path.sep)) {
    res.writeHead(404).end();
    return;
  }
  try {
    const body = await readFile(file);
    res.writeHead(200, {
      'content-type': file.endsWith('.json') ? 'application/json' : 'application/octet-stream',
      'content-length': body.length,
    });
    res.end(body);
  } catch {
    res.writeHead(404).end();
  }
});
server.listen(Number(arg('--port') ?? 0), '127.0.0.1', () => {
  process.stdout.write(`PORT ${server.address().port}\n`);
});
process.on('SIGTERM', () => server.close(() => process.exit(0)));
