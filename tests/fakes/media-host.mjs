// A fake of the media-hosting service's signed upload API, over HTTPS with a certificate
// authority made at start-up by openssl. It checks the multipart fields and their order, the
// api_key and the SHA-1 signature, answers like the service, keeps uploads in memory and serves
// them back, and can be told to fail.
//
//   node media-host.mjs [--port 8443] [--cert-dir DIR] [--cloud-name NAME] [--api-key KEY]
//                       [--api-secret SECRET] [--mode MODE]
//
// Prints one JSON line {"port", "ca"} once it listens on 127.0.0.1. Control endpoints:
//   POST /__control/mode   {"mode": MODE}   the answer to the next uploads
//   GET  /__control/uploads                  every upload seen, with what was wrong with it
//   POST /__control/release                  answers every upload still held as "ok" would
//                                            ({"released": how many})
// Modes: ok, status-401, status-500, empty-400, malformed-json, no-secure-url, null-secure-url,
// http-secure-url, script-secure-url, hang, held (the reply's headers at once, then two spaces
// every half second, the JSON only at a release: the upload stays under way as long as the test
// needs, never stalled by the client's rule of a byte a second).
import { createHash, randomBytes } from 'node:crypto';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:https';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { makeCertificates } from './lib/test-ca.mjs';

const EXPECTED_FIELDS = ['file', 'public_id', 'api_key', 'timestamp', 'signature', 'folder'];
const MODES = new Set([
  'ok', 'status-401', 'status-500', 'empty-400', 'malformed-json', 'no-secure-url',
  'null-secure-url', 'http-secure-url', 'script-secure-url', 'hang', 'held',
]);

function parseArgs(argv) {
  const options = {
    port: 8443,
    certDir: '',
    cloudName: 'veraro-dev',
    apiKey: '000000000000000',
    apiSecret: process.env.CLOUDINARY_API_SECRET ?? '',
    mode: 'ok',
  };
  for (let i = 0; i < argv.length; i += 2) {
    const [flag, value] = [argv[i], argv[i + 1]];
    if (value === undefined) throw new Error(`missing value for ${flag}`);
    if (flag === '--port') options.port = Number(value);
    else if (flag === '--cert-dir') options.certDir = value;
    else if (flag === '--cloud-name') options.cloudName = value;
    else if (flag === '--api-key') options.apiKey = value;
    else if (flag === '--api-secret') options.apiSecret = value;
    else if (flag === '--mode') options.mode = value;
    else throw new Error(`unknown option ${flag}`);
  }
  if (!MODES.has(options.mode)) throw new Error(`unknown mode ${options.mode}`);
  if (!options.apiSecret) throw new Error('an API secret is needed (--api-secret or env)');
  return options;
}

// The parts of a multipart/form-data body, in order.
function parseMultipart(body, contentType) {
  const match = /boundary=(?:"([^"]+)"|([^;]+))/i.exec(contentType ?? '');
  if (!match) return { error: 'no multipart boundary' };
  const delimiter = Buffer.from(`--${match[1] ?? match[2]}`);
  const parts = [];
  let pos = body.indexOf(delimiter);
  if (pos !== 0) return { error: 'body does not start with the boundary' };
  for (;;) {
    pos += delimiter.length;
    if (body.subarray(pos, pos + 2).toString() === '--') break;
    if (body.subarray(pos, pos + 2).toString() !== '\r\n') return { error: 'bad delimiter line' };
    pos += 2;
    const headEnd = body.indexOf('\r\n\r\n', pos);
    if (headEnd < 0) return { error: 'unterminated part headers' };
    const headers = {};
    for (const line of body.subarray(pos, headEnd).toString('latin1').split('\r\n')) {
      const colon = line.indexOf(':');
      headers[line.slice(0, colon).trim().toLowerCase()] = line.slice(colon + 1).trim();
    }
    const next = body.indexOf(Buffer.concat([Buffer.from('\r\n'), delimiter]), headEnd + 4);
    if (next < 0) return { error: 'unterminated part' };
    const disposition = headers['content-disposition'] ?? '';
    parts.push({
      name: /\bname="([^"]*)"/.exec(disposition)?.[1],
      filename: /\bfilename="([^"]*)"/.exec(disposition)?.[1],
      contentType: headers['content-type'],
      value: body.subarray(headEnd + 4, next),
    });
    pos = next + 2;
  }
  return { parts };
}

// Width and height from the first SOF marker of a JPEG.
function jpegSize(data) {
  if (data.length < 4 || data[0] !== 0xff || data[1] !== 0xd8) return null;
  let i = 2;
  while (i + 9 < data.length) {
    if (data[i] !== 0xff) return null;
    const marker = data[i + 1];
    const length = data.readUInt16BE(i + 2);
    if (marker >= 0xc0 && marker <= 0xcf && ![0xc4, 0xc8, 0xcc].includes(marker)) {
      return { baseline: marker === 0xc0, height: data.readUInt16BE(i + 5),
        width: data.readUInt16BE(i + 7) };
    }
    i += 2 + length;
  }
  return null;
}

// What is wrong with an upload, as the service would say it; null when it is sound.
function checkUpload(options, parts) {
  const names = parts.map((p) => p.name);
  if (names.join(',') !== EXPECTED_FIELDS.join(',')) {
    return { status: 400, message: `fields ${names.join(',')} are not ${EXPECTED_FIELDS}` };
  }
  const field = Object.fromEntries(parts.map((p) => [p.name, p]));
  const file = field.file;
  if (file.filename !== 'screenshot.jpg' || file.contentType !== 'image/jpeg') {
    return { status: 400, message: 'file part must be screenshot.jpg of type image/jpeg' };
  }
  if (!jpegSize(file.value)) return { status: 400, message: 'Invalid image file' };
  const text = (name) => field[name].value.toString('utf8');
  if (text('api_key') !== options.apiKey) return { status: 401, message: 'Invalid api_key' };
  const toSign = `folder=${text('folder')}&public_id=${text('public_id')}` +
    `&timestamp=${text('timestamp')}`;
  const expected = createHash('sha1').update(toSign + options.apiSecret, 'utf8').digest('hex');
  if (text('signature') !== expected) {
    return { status: 401, message: `Invalid Signature ${text('signature')}. String to sign - '${toSign}'.` };
  }
  if (!/^\d+$/.test(text('timestamp')) ||
    Math.abs(Date.now() / 1000 - Number(text('timestamp'))) > 3600) {
    return { status: 400, message: 'Stale request' };
  }
  if (!/^screenshot_\d{13}$/.test(text('public_id'))) {
    return { status: 400, message: 'unexpected public_id' };
  }
  if (!/^employee-monitor\/[A-Za-z0-9_-]+\/\d{4}_\d{2}_\d{2}$/.test(text('folder'))) {
    return { status: 400, message: 'unexpected folder' };
  }
  return null;
}

function main() {
  const options = parseArgs(process.argv.slice(2));
  const dir = options.certDir || mkdtempSync(join(tmpdir(), 'media-host-'));
  if (!options.certDir) process.on('exit', () => rmSync(dir, { recursive: true, force: true }));
  const tls = makeCertificates(dir, 'Test Media CA');
  let mode = options.mode;
  const uploads = [];
  const images = new Map();
  const hung = new Set();
  const held = [];

  const send = (res, status, body, type = 'application/json') => {
    const data = typeof body === 'string' || Buffer.isBuffer(body) ? body : JSON.stringify(body);
    res.writeHead(status, { 'content-type': type, 'content-length': Buffer.byteLength(data) });
    res.end(data);
  };

  const server = createServer({ key: tls.key, cert: tls.cert }, (req, res) => {
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => {
      const body = Buffer.concat(chunks);
      const url = new URL(req.url, `https://${req.headers.host}`);
      if (req.method === 'POST' && url.pathname === '/__control/mode') {
        const next = JSON.parse(body.toString() || '{}').mode;
        if (!MODES.has(next)) return send(res, 400, { error: `unknown mode ${next}` });
        mode = next;
        return send(res, 200, { mode });
      }
      if (req.method === 'POST' && url.pathname === '/__control/release') {
        const released = held.splice(0);
        for (const answer of released) answer();
        return send(res, 200, { released: released.length });
      }
      if (req.method === 'GET' && url.pathname === '/__control/uploads') {
        return send(res, 200, uploads);
      }
      if (req.method === 'GET' && images.has(url.pathname)) {
        return send(res, 200, images.get(url.pathname), 'image/jpeg');
      }
      if (req.method !== 'POST' || url.pathname !== `/v1_1/${options.cloudName}/image/upload`) {
        return send(res, 404, { error: { message: 'Resource not found' } });
      }

      const parsed = parseMultipart(body, req.headers['content-type']);
      const problem = parsed.error ? { status: 400, message: parsed.error }
        : checkUpload(options, parsed.parts);
      const record = {
        fields: parsed.parts?.map((p) => p.name) ?? [],
        values: Object.fromEntries((parsed.parts ?? []).filter((p) => p.name !== 'file')
          .map((p) => [p.name, p.value.toString('utf8')])),
        query: url.search,
        headers: req.headers,
        jpeg: parsed.parts ? jpegSize(parsed.parts[0]?.value ?? Buffer.alloc(0)) : null,
        jpegBytes: parsed.parts?.[0]?.value.length ?? 0,
        problem: problem?.message ?? null,
        mode,
      };
      uploads.push(record);
      if (problem) return send(res, problem.status, { error: { message: problem.message } });

      const field = Object.fromEntries(parsed.parts.map((p) => [p.name, p.value.toString()]));
      const version = Math.floor(Date.now() / 1000);
      const publicId = `${field.folder}/${field.public_id}`;
      const path = `/${options.cloudName}/image/upload/v${version}/${publicId}.jpg`;
      const secureUrl = `https://localhost:${server.address().port}${path}`;
      const reply = {
        asset_id: randomBytes(16).toString('hex'),
        public_id: publicId,
        version,
        signature: randomBytes(20).toString('hex'),
        width: record.jpeg.width,
        height: record.jpeg.height,
        format: 'jpg',
        resource_type: 'image',
        created_at: new Date().toISOString(),
        bytes: parsed.parts[0].value.length,
        type: 'upload',
        folder: field.folder,
        url: `http://localhost:${server.address().port}${path}`,
        secure_url: secureUrl,
      };
      switch (mode) {
        case 'ok':
          images.set(path, parsed.parts[0].value);
          return send(res, 200, reply);
        case 'status-401':
          return send(res, 401, { error: { message: 'Invalid Signature 0000. String to sign - \'x\'.' } });
        case 'status-500':
          return send(res, 500, 'upstream failure\r\n\u001b[31mred\u001b[0m', 'text/plain; charset=utf-8');
        case 'empty-400':
          return send(res, 400, '', 'text/plain');
        case 'malformed-json':
          return send(res, 200, '<html>not json</html>', 'text/html');
        case 'no-secure-url':
          delete reply.secure_url;
          return send(res, 200, reply);
        case 'null-secure-url':
          return send(res, 200, { ...reply, secure_url: null });
        case 'http-secure-url':
          return send(res, 200, { ...reply, secure_url: reply.url });
        case 'script-secure-url':
          return send(res, 200, { ...reply, secure_url: 'javascript:alert(1)' });
        case 'held': {
          res.writeHead(200, { 'content-type': 'application/json' });
          const beat = setInterval(() => res.write('  '), 500);
          const answer = () => {
            clearInterval(beat);
            images.set(path, parsed.parts[0].value);
            res.end(JSON.stringify(reply));
          };
          // An upload the client gave up on is no longer held.
          res.on('close', () => {
            clearInterval(beat);
            if (held.includes(answer)) held.splice(held.indexOf(answer), 1);
          });
          held.push(answer);
          return undefined;
        }
        case 'hang':
          hung.add(res);  // never answered; closed when the client gives up
          res.on('close', () => hung.delete(res));
          return undefined;
        default:
          return send(res, 500, { error: { message: `mode ${mode}` } });
      }
    });
  });
  server.listen(options.port, '127.0.0.1', () => {
    process.stdout.write(`${JSON.stringify({ port: server.address().port, ca: tls.ca })}\n`);
  });
  const stop = () => {
    for (const res of hung) res.destroy();
    server.close(() => process.exit(0));
    setTimeout(() => process.exit(0), 500).unref();
  };
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
}

main();
